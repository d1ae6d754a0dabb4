// Terminal emulators on the window tests' private X server: starting one
// with the test's environment, and xterm running a script, until
// destroyed (then SIGTERM).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace velmora::terminal_test {

// Starts args on display with the test's environment, less the variables
// that begin with one of dropped; the process id, or -1.
pid_t spawn_on_display(const std::string& display, std::vector<std::string> args,
                       const std::vector<std::string>& dropped);

class Xterm {
 public:
  // xterm with these options (before -e), titled title, runs sh script; the
  // test's DISPLAY, TMUX*, VELMORA_* and COLORTERM are not passed on.
  Xterm(const std::string& display, const std::string& title, const std::vector<std::string>& options,
        const std::string& script);
  ~Xterm();
  Xterm(const Xterm&) = delete;
  Xterm& operator=(const Xterm&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace velmora::terminal_test
