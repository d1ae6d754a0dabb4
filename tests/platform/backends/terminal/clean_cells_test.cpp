// With an anti-aliased font a full block does not cover its whole cell: a
// cell written so would show the older background at its edges. In xterm
// with DejaVu Sans Mono, rockfield's black background must hold no colour
// but the rocks' own cells (and their anti-aliased edges).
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
#include "xterm_session.h"

namespace velmora::terminal_test {
namespace {

using test_support::RgbImage;
using test_support::RgbPixel;

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool dark(RgbPixel p) { return p.r <= 24 && p.g <= 24 && p.b <= 24; }
bool same(RgbPixel a, RgbPixel b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A pixel inside a block of colour: its 3 x 3 neighbours are all its colour.
std::vector<bool> solid_color(const RgbImage& image) {
  std::vector<bool> solid(image.pixels.size(), false);
  for (int y = 1; y + 1 < image.height; ++y) {
    for (int x = 1; x + 1 < image.width; ++x) {
      const RgbPixel p = image.at(x, y);
      if (dark(p)) continue;
      bool all = true;
      for (int dy = -1; dy <= 1 && all; ++dy)
        for (int dx = -1; dx <= 1 && all; ++dx) all = same(image.at(x + dx, y + dy), p);
      solid[static_cast<std::size_t>(y * image.width + x)] = all;
    }
  }
  return solid;
}

struct Stray {
  int count = 0;
  int x = -1, y = -1;
};

// Coloured pixels further than two pixels from any block of colour: seams.
Stray strays(const RgbImage& image) {
  const std::vector<bool> solid = solid_color(image);
  const auto near_solid = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height &&
            solid[static_cast<std::size_t>(ny * image.width + nx)])
          return true;
      }
    }
    return false;
  };
  Stray found;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (dark(image.at(x, y)) || near_solid(x, y)) continue;
      if (found.count++ == 0) found.x = x, found.y = y;
    }
  }
  return found;
}

// Light blue, light green and light red: the rocks of the three sizes.
bool shows_rocks(const RgbImage& image) {
  const RgbPixel colors[] = {{0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}};
  for (const RgbPixel c : colors) {
    bool seen = false;
    for (const RgbPixel p : image.pixels) seen = seen || same(p, c);
    if (!seen) return false;
  }
  return true;
}

TEST(CleanCells, RockfieldsBackgroundHasNoSeamsWithAnAntiAliasedFont) {
  if (test_support::find_tool("xterm").empty()) GTEST_SKIP() << "xterm is not installed";
  test_support::XServer server;
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  test_support::TempDir dir;
  const std::string script = dir.file("run.sh");
  std::ofstream(script) << "COLORTERM=truecolor VELMORA_VIDEO=terminal '" << test_support::program_path("rockfield")
                        << "'\necho $? > '" << dir.file("status") << "'\n";
  const std::string title = "velmora clean cells test";
  Xterm xterm(server.display(), title, {"-geometry", "120x40", "-bg", "black", "-fg", "white", "-fa", "DejaVu Sans Mono", "-fs", "10"}, script);
  ASSERT_TRUE(xterm.started());
  const auto window = window_test::find_window(server.display(), title, test_support::hang_guard);
  ASSERT_TRUE(window) << "xterm never showed its window";

  ASSERT_TRUE(test_support::wait_for([&] {
    const auto seen = window_test::capture(server.display(), *window);
    return seen && shows_rocks(*seen);
  })) << "the rocks never showed";
  // The rocks move on over the cells they leave: every look is clean.
  for (int look = 0; look < 20; ++look) {
    const auto seen = window_test::capture(server.display(), *window);
    ASSERT_TRUE(seen);
    const Stray stray = strays(*seen);
    ASSERT_EQ(stray.count, 0) << "coloured pixels away from the rocks, the first at " << stray.x << ","
                              << stray.y << " (look " << look << ")";
  }

  ASSERT_TRUE(window_test::send_key(server.display(), *window, "q"));
  ASSERT_TRUE(test_support::wait_for([&] { return !read_file(dir.file("status")).empty(); }))
      << "the key did not end it";
  EXPECT_EQ(read_file(dir.file("status")), "0\n");
}

}  // namespace
}  // namespace velmora::terminal_test
