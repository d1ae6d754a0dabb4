// Sixel in a terminal that draws it: xterm as a VT340 on a private X server.
// The screenshot must show rockfield's rocks in their colours as real pixels
// (outlines one or two pixels wide, not cells), and a key must end the run
// with the terminal's settings as before.
#include <signal.h>
#include <spawn.h>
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
#include "x_display.h"

extern char** environ;

namespace velmora::terminal_test {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool near(test_support::RgbPixel p, int r, int g, int b) {
  return std::abs(p.r - r) <= 4 && std::abs(p.g - g) <= 4 && std::abs(p.b - b) <= 4;
}

// Some pixel of the colour has black on its left and, at most two pixels on,
// black on its right: a line as thin as the page's own.
bool thin_in(const test_support::RgbImage& image, int r, int g, int b) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 1; x + 3 < image.width; ++x) {
      if (!near(image.at(x, y), r, g, b) || !near(image.at(x - 1, y), 0, 0, 0)) continue;
      if (near(image.at(x + 1, y), 0, 0, 0) || near(image.at(x + 2, y), 0, 0, 0)) return true;
    }
  }
  return false;
}

// Light blue, light green and light red: the rocks of the three sizes.
bool shows_rocks(const test_support::RgbImage& image) {
  return thin_in(image, 0x55, 0x55, 0xFF) && thin_in(image, 0x55, 0xFF, 0x55) && thin_in(image, 0xFF, 0x55, 0x55);
}

class Xterm {
 public:
  Xterm(const std::string& display, const std::string& title, const std::string& script) {
    std::vector<std::string> args{test_support::find_tool("xterm"), "-ti", "vt340", "-geometry", "120x40",
                                  "-fa", "Monospace", "-fs", "8", "-T", title,
                                  "-xrm", "XTerm*allowSendEvents: true", "-e", "sh", script};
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
  ~Xterm() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  Xterm(const Xterm&) = delete;
  Xterm& operator=(const Xterm&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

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
  Xterm xterm(server.display(), title, script);
  ASSERT_TRUE(xterm.started());
  const auto window = window_test::find_window(server.display(), title, test_support::hang_guard);
  ASSERT_TRUE(window) << "xterm never showed its window";

  std::optional<test_support::RgbImage> seen;
  const bool rocks = test_support::wait_for([&] {
    seen = window_test::capture(server.display(), *window);
    return seen && shows_rocks(*seen);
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
