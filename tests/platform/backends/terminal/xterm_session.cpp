/*
 * Starts programs on a chosen X display with a filtered copy of the test's environment, and keeps
 * one xterm's process id from its constructor's spawn until its destructor ends it.
 */
#include "xterm_session.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "x_display.h"

extern char** environ;

namespace velmora::terminal_test {

pid_t spawn_on_display(const std::string& display, std::vector<std::string> args,
                       const std::vector<std::string>& dropped) {
  std::vector<std::string> env_strings{"DISPLAY=" + display};
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const auto is_dropped = [&](const std::string& prefix) { return entry.rfind(prefix, 0) == 0; };
    if (std::none_of(dropped.begin(), dropped.end(), is_dropped)) env_strings.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The pointers reach into the strings, so env_strings must be complete first: growing it later
  // could move them and leave envp dangling.
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

Xterm::Xterm(const std::string& display, const std::string& title, const std::vector<std::string>& options,
             const std::string& script) {
  std::vector<std::string> args{test_support::find_tool("xterm")};
  args.insert(args.end(), options.begin(), options.end());
  for (const char* arg : {"-T", title.c_str(), "-xrm", "XTerm*allowSendEvents: true", "-e", "sh", script.c_str()})
    args.emplace_back(arg);
  // TMUX without an equals sign drops TMUX_PANE too.
  pid_ = spawn_on_display(display, std::move(args), {"DISPLAY=", "TMUX", "VELMORA_", "COLORTERM="});
}

Xterm::~Xterm() {
  // After a failed spawn pid_ is -1, and kill with -1 would signal every process the user may
  // signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace velmora::terminal_test
