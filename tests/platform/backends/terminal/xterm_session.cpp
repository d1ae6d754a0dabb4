#include "xterm_session.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "x_display.h"

extern char** environ;

namespace velmora::terminal_test {

Xterm::Xterm(const std::string& display, const std::string& title, const std::vector<std::string>& options,
             const std::string& script) {
  std::vector<std::string> args{test_support::find_tool("xterm")};
  args.insert(args.end(), options.begin(), options.end());
  for (const char* arg : {"-T", title.c_str(), "-xrm", "XTerm*allowSendEvents: true", "-e", "sh", script.c_str()})
    args.emplace_back(arg);
  std::vector<std::string> env_strings{"DISPLAY=" + display};
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("TMUX", 0) == 0 || entry.rfind("VELMORA_", 0) == 0 ||
        entry.rfind("COLORTERM=", 0) == 0)
      continue;
    env_strings.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
}

Xterm::~Xterm() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace velmora::terminal_test
