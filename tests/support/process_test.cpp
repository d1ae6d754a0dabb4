/*
 * Runs small /bin/sh scripts through run_process and checks what comes back: both output streams,
 * the exit status or ending signal, and which signal steps were carried out. A test fills in a
 * ProcessOptions, passes it to shell, and reads the ProcessResult. The scripts print a word at
 * each stage, so the captured text also shows the order in which things happened.
 */
#include "velmora/test_support/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "velmora/test_support/temp_dir.h"

namespace velmora::test_support {
namespace {

using namespace std::chrono_literals;

// sh -c SCRIPT, with options.args as $0, $1, ...
ProcessResult shell(const std::string& script, ProcessOptions options = {}) {
  // These go in front of the caller's arguments because sh takes the words after the script as $0,
  // $1 and so on. The options are a copy, so the caller's own stay unchanged.
  options.args.insert(options.args.begin(), {"-c", script});
  return run_process("/bin/sh", options);
}

TEST(RunProcess, CapturesBothStreamsAndTheExitStatus) {
  const ProcessResult r = shell("echo out; echo err >&2; exit 3");
  EXPECT_EQ(r.out, "out\n");
  EXPECT_EQ(r.err, "err\n");
  EXPECT_EQ(r.exit_status, 3);
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_FALSE(r.timed_out);
}

// The leaked variable is set in the test process itself, where a child would normally inherit it.
// ${VELMORA_LEAK-unset} gives "unset" only if the variable is absent, and ${PATH+path} gives
// "path" only if PATH is set.
TEST(RunProcess, DropsInheritedVelmoraSettingsAndAddsTheGivenOnes) {
  ::setenv("VELMORA_LEAK", "leaked", 1);
  ProcessOptions options;
  options.env = {{"VELMORA_GIVEN", "given"}};
  const ProcessResult r = shell("echo \"${VELMORA_LEAK-unset} $VELMORA_GIVEN ${PATH+path}\"", options);
  ::unsetenv("VELMORA_LEAK");
  EXPECT_EQ(r.out, "unset given path\n");
}

// With empty input cat ends at once and prints nothing, so "end" is the whole output.
TEST(RunProcess, StdinIsEmpty) {
  EXPECT_EQ(shell("cat; echo end").out, "end\n");
}

TEST(RunProcess, SendsSignalsWhenTheirLinesAppear) {
  ProcessOptions options;
  // The second step waits for a line that only the first signal's trap prints: ready, SIGINT,
  // first, SIGTERM, second. The script sleeps in short pieces because a shell runs a trap only
  // after its foreground command has ended.
  options.signals = {{SIGINT, 0ms, "ready"}, {SIGTERM, 0ms, "first"}};
  const ProcessResult r = shell(
      "trap 'echo first' INT; trap 'echo second; exit 7' TERM; echo ready;"
      " while :; do sleep 0.01; done",
      options);
  EXPECT_EQ(r.out, "ready\nfirst\nsecond\n");
  EXPECT_EQ(r.exit_status, 7);
  EXPECT_EQ(r.signals_sent, 2);
}

TEST(RunProcess, SendsASignalOnceItsHandlerIsInstalled) {
  ProcessOptions options;
  options.signals = {{SIGUSR1, 0ms, "", true}};
  // The handler comes late; a signal sent before it would end the shell.
  const ProcessResult r = shell("sleep 0.3; trap 'echo caught; exit 5' USR1; while :; do sleep 0.01; done",
                                options);
  EXPECT_EQ(r.out, "caught\n");
  EXPECT_EQ(r.exit_status, 5);
}

TEST(RunProcess, SendsASignalOnlyOnceItsEventHasCome) {
  const TempDir dir;
  const std::string file = dir.file("written");
  ProcessOptions options;
  // The path reaches the script as $0, so it need not be quoted into the script text.
  options.args = {file};
  options.signals = {{.signal = SIGUSR1, .when_caught = true, .when = file_exists(file), .event = "the file written"}};
  // The file comes well after the handler: a signal sent on the handler
  // alone would find no file.
  const ProcessResult r = shell("trap 'test -e \"$0\" && echo after || echo before; exit 4' USR1;"
                                " sleep 0.3; : > \"$0\"; while :; do sleep 0.01; done",
                                options);
  EXPECT_EQ(r.out, "after\n");
  EXPECT_EQ(r.exit_status, 4);
  EXPECT_EQ(r.never_came, "");
}

TEST(RunProcess, NamesTheEventThatNeverCame) {
  struct Case {
    const char* what;
    SignalStep step;
    const char* never_came;
  };
  // The script prints "other" and exits, so none of these steps can come due. The last row has no
  // event text and expects the general wording.
  const Case cases[] = {
      {"a line", {SIGINT, 0ms, "ready"}, "the line 'ready'"},
      {"an event", {.signal = SIGINT, .when = [] { return false; }, .event = "the title frame written"},
       "the title frame written"},
      {"an unnamed event", {.signal = SIGINT, .when = [] { return false; }}, "its event"},
  };
  for (const Case& c : cases) {
    ProcessOptions options;
    options.signals = {c.step};
    const ProcessResult r = shell("echo other", options);
    EXPECT_EQ(r.signals_sent, 0) << c.what;
    EXPECT_EQ(r.never_came, c.never_came) << c.what;
    EXPECT_EQ(r.exit_status, 0) << c.what;
  }
}

TEST(RunProcess, SendsASignalAfterItsDelay) {
  ProcessOptions options;
  options.signals = {{SIGTERM, 50ms, ""}};
  // exec turns the shell into the sleep, so the signal ends the very process that was started. A
  // death by signal shows as exit status -1 with the signal's number beside it.
  const ProcessResult r = shell("exec sleep 10", options);
  EXPECT_EQ(r.term_signal, SIGTERM);
  EXPECT_EQ(r.exit_status, -1);
}

TEST(RunProcess, KillsAProcessThatOutlivesTheTimeout) {
  ProcessOptions options;
  options.timeout = 100ms;
  const ProcessResult r = shell("echo started; exec sleep 10", options);
  EXPECT_TRUE(r.timed_out);
  EXPECT_EQ(r.term_signal, SIGKILL);
  // Output written before the kill must still be returned.
  EXPECT_EQ(r.out, "started\n");
}

TEST(RunProcess, AProgramThatCannotStartEndsWith127) {
  // Called directly, as a shell would report a missing program by itself.
  const ProcessResult r = run_process("/nonexistent/program");
  EXPECT_EQ(r.exit_status, 127);
  EXPECT_NE(r.err.find("/nonexistent/program"), std::string::npos);
}

}  // namespace
}  // namespace velmora::test_support
