/*
 * Checks the RGB bytes picture_as_shown() gives for a stretched frame, blended column included,
 * and its empty result for an empty size.
 */
#include "screenshot.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::backends::window {
namespace {

TEST(Screenshot, ThePictureAsTheWindowShowsIt) {
  // Two pixels of a 2x1 frame, shown 5x2: the boundary column blended.
  const std::vector<std::uint8_t> pixels{1, 2};
  const std::vector<core::Rgb> palette{{0, 0, 0}, {200, 100, 40}, {0, 50, 100}};
  const Frame frame{pixels, 2, 1, palette, 1.0};
  const ShownPicture image = picture_as_shown(frame, {5, 2});
  ASSERT_EQ(image.width, 5);
  ASSERT_EQ(image.height, 2);
  // Three bytes a pixel, rows unpadded; a mismatch stops here, before the loops index by it.
  ASSERT_EQ(image.rgb.size(), 5u * 2 * 3);
  // Each source pixel spans 2.5 columns, so column 2 is half of each: (200+0)/2, (100+50)/2,
  // (40+100)/2.
  const std::uint8_t a[3]{200, 100, 40}, mid[3]{100, 75, 70}, b[3]{0, 50, 100};
  for (int y = 0; y < 2; ++y) {
    const std::uint8_t* row[] = {a, a, mid, b, b};
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(image.rgb[static_cast<std::size_t>((y * 5 + x) * 3 + c)], row[x][c]) << x << "," << y;
  }
}

TEST(Screenshot, AnEmptySizeGivesNoPicture) {
  const std::vector<std::uint8_t> pixels{0};
  const std::vector<core::Rgb> palette{{0, 0, 0}};
  // The frame itself holds a pixel; only the target size is empty.
  const ShownPicture image = picture_as_shown(Frame{pixels, 1, 1, palette, 1.0}, {0, 0});
  EXPECT_TRUE(image.rgb.empty());
}

}  // namespace
}  // namespace velmora::backends::window
