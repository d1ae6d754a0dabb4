// The terminal's own pictures in kitty on a private X server, found by
// asking it: the screenshot must show rockfield's rocks in their colours as
// real pixels (outlines one or two pixels wide, not cells), and a key must
// end the run with the terminal's settings as before.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velmora/test_support/png_image.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"
#include "rock_lines.h"
#include "x_display.h"
#include "xterm_session.h"

namespace velmora::terminal_test {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  const std::string script = dir.file("run.sh");
  std::ofstream(script) << "stty -g > '" << dir.file("before") << "'\n"
                        << "VELMORA_VIDEO=terminal '" << test_support::program_path("rockfield") << "'\n"
                        << "status=$?\n"
                        << "stty -g > '" << dir.file("after") << "'\n"
                        << "echo $status > '" << dir.file("status") << "'\n";
  const std::string title = "velmora kitty test";
  Kitty kitty(server.display(), title, script);
  ASSERT_TRUE(kitty.started());
  const auto window = window_test::find_window(server.display(), title, test_support::hang_guard);
  ASSERT_TRUE(window) << "kitty never showed its window";

  std::optional<test_support::RgbImage> seen;
  const bool rocks = test_support::wait_for([&] {
    seen = window_test::capture(server.display(), *window);
    return seen && shows_rock_lines(*seen);
  });
  EXPECT_TRUE(rocks) << "no thin rock outlines in light blue, green and red";

  ASSERT_TRUE(window_test::send_key(server.display(), *window, "q"));
  ASSERT_TRUE(test_support::wait_for([&] { return !read_file(dir.file("status")).empty(); }))
      << "the key did not end it";
  EXPECT_EQ(read_file(dir.file("status")), "0\n");
  EXPECT_EQ(read_file(dir.file("after")), read_file(dir.file("before")));
}

}  // namespace
}  // namespace velmora::terminal_test
