/*
 * Runs rockfield from a shell script inside a terminal emulator and judges the run from outside,
 * by screenshots of the window and by the files the script leaves. Both functions must get the
 * same directory, since the check reads there what the script wrote.
 */
#include "rockfield_in_emulator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "rock_lines.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/wait.h"
#include "x_display.h"

namespace velmora::terminal_test {
namespace {

// A file that does not exist yet reads as empty, which lets the wait for the status poll before
// the script has made it.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string write_rockfield_script(const test_support::TempDir& dir) {
  const std::string script = dir.file("run.sh");
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before its path is returned.
  std::ofstream(script) << "stty -g > '" << dir.file("before") << "'\n"
                        << "VELMORA_VIDEO=terminal '" << test_support::program_path("rockfield") << "'\n"
                        << "status=$?\n"
                        << "stty -g > '" << dir.file("after") << "'\n"
                        << "echo $status > '" << dir.file("status") << "'\n";
  return script;
}

void expect_rocks_then_a_clean_end(const std::string& display, const std::string& title,
                                   const test_support::TempDir& dir) {
  const auto window = window_test::find_window(display, title, test_support::hang_guard);
  ASSERT_TRUE(window) << "the terminal never showed its window";

  std::optional<test_support::RgbImage> seen;
  const bool rocks = test_support::wait_for([&] {
    seen = window_test::capture(display, *window);
    return seen && shows_rock_lines(*seen);
  });
  EXPECT_TRUE(rocks) << "no thin rock outlines in light blue, green and red";

  ASSERT_TRUE(window_test::send_key(display, *window, "q"));
  // The script writes the status last, so once it has text the modes in "after" are there too.
  ASSERT_TRUE(test_support::wait_for([&] { return !read_file(dir.file("status")).empty(); }))
      << "the key did not end it";
  EXPECT_EQ(read_file(dir.file("status")), "0\n");
  EXPECT_EQ(read_file(dir.file("after")), read_file(dir.file("before")));
}

}  // namespace velmora::terminal_test
