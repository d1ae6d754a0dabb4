// A program in a real terminal: a private tmux server (its own socket), one
// window of a given size, no DISPLAY. The command runs inside a small shell
// script that notes the terminal's settings (stty -g) before and after it,
// its pid and its exit status, so a test can compare and wait for each.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terminal_screen.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"

namespace velmora::terminal_test {

using Environment = std::vector<std::pair<std::string, std::string>>;

class TmuxSession {
 public:
  // Starts tmux with program (and env, on top of the test's environment less
  // DISPLAY, WAYLAND_DISPLAY and every VELMORA_*). The program starts when
  // begin() is called, so the screen before it can be captured first.
  // With output_to, the program's standard output goes to that file.
  TmuxSession(int columns, int rows, const std::string& program, const Environment& env,
              const std::string& output_to = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Empty when tmux is running and the script waits; otherwise why not.
  const std::string& failure() const { return failure_; }

  // Lets the program start.
  void begin();
  // tmux send-keys with these arguments (key names as tmux knows them).
  bool send_keys(const std::vector<std::string>& keys);
  bool resize(int columns, int rows);
  // The pane as capture-pane -p -e prints it, and parsed.
  std::string capture() const;
  Screen screen() const;
  // Waits until the screen passes the check (or the guard runs out).
  template <typename Check>
  std::optional<Screen> wait_for_screen(Check check) {
    std::optional<Screen> seen;
    test_support::wait_for([&] {
      Screen now = screen();
      if (!check(now)) return false;
      seen = std::move(now);
      return true;
    });
    return seen;
  }
  // The program's pid once it runs; nullopt if it never started.
  std::optional<int> pid();
  // The exit status once the program ended (128 + N for signal N); nullopt
  // when it has not ended within the guard.
  std::optional<int> exit_status(std::chrono::milliseconds guard = test_support::hang_guard);
  // stty -g before the program started and after it ended.
  std::string settings_before() const;
  std::string settings_after() const;
  // The screen text just before begin(), without colours.
  const std::string& text_before() const { return text_before_; }
  std::string text() const;  // capture-pane -p -J: wrapped lines joined
  // A tmux format of the pane, e.g. "#{alternate_on}".
  std::string pane_format(const std::string& format) const;
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  std::optional<std::string> tmux(std::vector<std::string> args) const;

  test_support::TempDir dir_;
  std::string socket_;
  int columns_, rows_;
  std::string failure_;
  std::string text_before_;
};

// tmux on PATH, or empty.
std::string tmux_path();

}  // namespace velmora::terminal_test
