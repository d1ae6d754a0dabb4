/*
 * Checks that a screenshot takes the lowest free number under its own name, and that a saved PNG,
 * read back, holds the frame scaled to the requested size. Each test works in its own temporary
 * folder, so files left by one cannot change the numbering or results of another.
 */
#include "screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "velmora/test_support/png_image.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::backends::window {
namespace {

using test_support::RgbPixel;
using test_support::TempDir;

void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

TEST(ScreenshotPath, TheFirstFreeNumberFromZero) {
  TempDir dir;
  EXPECT_EQ(next_screenshot_path("rockfield", dir.path()), dir.path() / "rockfield-0000.png");
  touch(dir.path() / "rockfield-0000.png");
  touch(dir.path() / "rockfield-0001.png");
  touch(dir.path() / "globe-0002.png");
  // The globe file holds number 2 under another name, so it does not block rockfield-0002.
  EXPECT_EQ(next_screenshot_path("rockfield", dir.path()), dir.path() / "rockfield-0002.png");
  touch(dir.path() / "rockfield-0003.png");
  // Number 3 is now taken but 2 is still free: the gap is filled, not skipped to follow the
  // highest number.
  EXPECT_EQ(next_screenshot_path("rockfield", dir.path()), dir.path() / "rockfield-0002.png");
}

TEST(Screenshot, ThePictureAsTheWindowShowsIt) {
  TempDir dir;
  // Two pixels of a 2x1 frame, shown 5x2: the boundary column blended.
  const std::vector<std::uint8_t> pixels{1, 2};
  const std::vector<core::Rgb> palette{{0, 0, 0}, {200, 100, 40}, {0, 50, 100}};
  const Frame frame{pixels, 2, 1, palette, 1.0};
  std::string error;
  ASSERT_TRUE(save_screenshot(dir.file("shot.png"), frame, {5, 2}, error)) << error;
  auto image = test_support::read_png(dir.file("shot.png"), &error);
  ASSERT_TRUE(image) << error;
  ASSERT_EQ(image->width, 5);
  ASSERT_EQ(image->height, 2);
  // mid is the even mix of a and b, channel by channel: (200+0)/2 = 100, (100+50)/2 = 75,
  // (40+100)/2 = 70.
  const RgbPixel a{200, 100, 40}, mid{100, 75, 70}, b{0, 50, 100};
  for (int y = 0; y < 2; ++y) {
    const RgbPixel row[] = {a, a, mid, b, b};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image->at(x, y), row[x]) << x << "," << y;
  }
}

TEST(Screenshot, AnEmptySizeWritesNothing) {
  TempDir dir;
  const std::vector<std::uint8_t> pixels{0};
  const std::vector<core::Rgb> palette{{0, 0, 0}};
  std::string error;
  EXPECT_FALSE(save_screenshot(dir.file("shot.png"), Frame{pixels, 1, 1, palette, 1.0}, {0, 0}, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.file("shot.png")));
}

}  // namespace
}  // namespace velmora::backends::window
