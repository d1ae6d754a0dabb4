// Sixel in a terminal that draws it: xterm as a VT340 on a private X server.
// The screenshot must show rockfield's rocks in their colours as real pixels
// (outlines one or two pixels wide, not cells), and a key must end the run
// with the terminal's settings as before.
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

TEST(SixelInXterm, ShowsTheRocksInTheirColorsAsRealPixels) {
  if (test_support::find_tool("xterm").empty()) GTEST_SKIP() << "xterm is not installed";
  test_support::XServer server;
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  test_support::TempDir dir;
  const std::string script = dir.file("run.sh");
  std::ofstream(script) << "stty -g > '" << dir.file("before") << "'\n"
                        << "VELMORA_VIDEO=terminal '" << test_support::program_path("rockfield") << "'\n"
                        << "status=$?\n"
                        << "stty -g > '" << dir.file("after") << "'\n"
                        << "echo $status > '" << dir.file("status") << "'\n";
  const std::string title = "velmora sixel test";
  Xterm xterm(server.display(), title, {"-ti", "vt340", "-geometry", "120x40", "-fa", "Monospace", "-fs", "8"},
              script);
  ASSERT_TRUE(xterm.started());
  const auto window = window_test::find_window(server.display(), title, test_support::hang_guard);
  ASSERT_TRUE(window) << "xterm never showed its window";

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
