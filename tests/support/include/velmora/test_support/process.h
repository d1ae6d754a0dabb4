// Runs a program as a real process and collects what it wrote and how it ended.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "velmora/test_support/wait.h"

namespace velmora::test_support {

// A signal sent to the running process when the event it needs has come.
// Once the previous step has been sent (the first: at start), wait until
// every gate given holds: a line of stdout or stderr that contains when_line
// (empty: no wait); with when_caught, a handler for the signal in the
// process; with when_taken, every signal sent before taken by the process
// (the same signal sent while one is pending merges into it, and of two
// pending the lower number is taken first); and `when` true (asked every few
// milliseconds: a file written, a folder gone). Then wait `after` and send.
struct SignalStep {
  int signal;
  std::chrono::milliseconds after{0};
  std::string when_line{};
  bool when_caught = false;
  bool when_taken = false;
  std::function<bool()> when{};
  // What `when` waits for, as ProcessResult::never_came names it.
  std::string event{};
};

// A gate for SignalStep::when: the file (or folder) exists.
std::function<bool()> file_exists(std::string path);

struct ProcessOptions {
  std::vector<std::string> args;  // argv[1..]
  // Set in the child on top of this process's environment, from which every
  // VELMORA_* variable is removed first so a developer's settings never leak
  // in; a later entry of the same name wins.
  std::vector<std::pair<std::string, std::string>> env;
  // Only a guard against a hang; then SIGKILL, timed_out = true.
  std::chrono::milliseconds timeout{hang_guard};
  std::vector<SignalStep> signals;
};

struct ProcessResult {
  std::string out;        // everything written to stdout
  std::string err;        // everything written to stderr
  int exit_status = -1;   // the exit status, or -1 when a signal ended it
  int term_signal = 0;    // the signal that ended it, or 0
  bool timed_out = false;
  int signals_sent = 0;   // how many of options.signals were sent
  // When a step was never sent: what it was still waiting for, e.g. "the
  // line 'ready'" or its event; empty when every step was sent.
  std::string never_came;
};

// Starts path with stdin from /dev/null, waits for it to end (or the timeout,
// only a guard against a hang: tests wait for events, never for time) and
// returns its output and status. A program that cannot be started ends
// with exit_status 127 and the reason in err.
ProcessResult run_process(const std::string& path, const ProcessOptions& options = {});

}  // namespace velmora::test_support
