// The terminal's own pictures in kitty on a private X server, found by
// asking it: the screenshot must show rockfield's rocks in their colours as
// real pixels (outlines one or two pixels wide, not cells), and a key must
// end the run with the terminal's settings as before.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "rockfield_in_emulator.h"
#include "x_display.h"
#include "xterm_session.h"

namespace velmora::terminal_test {
namespace {

// kitty running a script, until destroyed.
class Kitty {
 public:
  Kitty(const std::string& display, const std::string& title, const std::string& script) {
    std::vector<std::string> args{test_support::find_tool("kitty"), "-o", "linux_display_server=x11",
                                  "-o", "font_size=8", "--title", title, "sh", script};
    pid_ = spawn_on_display(display, std::move(args), {"DISPLAY=", "WAYLAND_DISPLAY=", "TMUX", "VELMORA_", "TERM="});
  }
  ~Kitty() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Kitty(const Kitty&) = delete;
  Kitty& operator=(const Kitty&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

TEST(KittyGraphics, ShowsTheRocksInTheirColorsAsRealPixels) {
  if (test_support::find_tool("kitty").empty()) GTEST_SKIP() << "kitty is not installed";
  test_support::XServer server;
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  test_support::TempDir dir;
  const std::string script = write_rockfield_script(dir);
  const std::string title = "velmora kitty test";
  Kitty kitty(server.display(), title, script);
  ASSERT_TRUE(kitty.started());
  expect_rocks_then_a_clean_end(server.display(), title, dir);
}

}  // namespace
}  // namespace velmora::terminal_test
