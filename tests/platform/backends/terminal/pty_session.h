// A program on a pseudo-terminal the test holds itself: what the program
// writes is read only while the test lets it (a terminal that stops
// reading, like a stalled connection), what the terminal answers is written
// by the test at any pace, and the size (cells and pixels) is set at will.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velmora/test_support/wait.h"

namespace velmora::terminal_test {

class PtySession {
 public:
  struct Size {
    int columns = 80, rows = 24;
    int pixel_width = 0, pixel_height = 0;  // 0: not told
  };

  // Starts program on a new terminal of this size, as the leader of its own
  // session, with env on top of the test's environment less DISPLAY,
  // WAYLAND_DISPLAY, TMUX, STY and every VELMORA_*. Standard error goes to
  // error_to when given, otherwise to the terminal too.
  PtySession(const std::string& program, Size size, const std::vector<std::pair<std::string, std::string>>& env,
             const std::string& error_to = "");
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Empty when the program runs; otherwise why not.
  const std::string& failure() const { return failure_; }
  pid_t pid() const { return pid_; }

  // Everything the program wrote so far (what is waiting is read first,
  // unless reading is stopped).
  const std::string& output();
  // Reads until text appears after from (true), the program ends or the guard
  // runs out.
  bool wait_for_output(std::string_view text, std::size_t from = 0,
                       std::chrono::milliseconds guard = test_support::hang_guard);
  // Stops reading: the terminal's buffer fills and the program's writes
  // block. Reading again drains it.
  void stop_reading() { reading_ = false; }
  void start_reading() { reading_ = true; }

  // Bytes from the terminal: keys or answers.
  bool type(std::string_view bytes);
  // A new size, with the SIGWINCH the terminal sends for it.
  bool resize(Size size);
  // The terminal's mode as the program left it (or has it now), and as it
  // was before the program started.
  std::optional<termios> mode() const;
  const termios& initial_mode() const { return initial_mode_; }

  // Sends the signal and waits until the program has taken it (a signal
  // sent while the same one waits would merge into it) or has ended.
  bool signal(int number);
  // Whether the program is stopped (by a signal).
  bool stopped() const;

  // The exit status once the program ended (128 + N for signal N); nullopt
  // when it did not end within the guard.
  std::optional<int> exit_status(std::chrono::milliseconds guard = test_support::hang_guard);

 private:
  void drain();

  int master_ = -1, slave_ = -1;
  termios initial_mode_{};
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool reading_ = true;
  std::string output_;
  std::string failure_;
};

// Whether two modes are the same in every field a program may change.
bool same_mode(const termios& a, const termios& b);

}  // namespace velmora::terminal_test
