/*
 * Pins down the palettes default_palette() returns for 2, 4, 16 and 256 colours, and the empty
 * result for the other counts tried.
 */
#include "velmora/core/palette.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace velmora::core {
namespace {

TEST(Palette, SixteenStandardColors) {
  const auto palette = default_palette(16);
  ASSERT_EQ(palette.size(), 16u);
  // Bits 0, 1 and 2 of the index add 0xAA of blue, green and red, and bit 3 adds 0x55 to all
  // three: 12 = 8 + 4 gives FF,55,55. Entry 6 is the exception, with its green halved to 0x55.
  const Rgb expected[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(palette[static_cast<std::size_t>(i)], expected[i]) << i;
}

TEST(Palette, TwoFiftySixStartsWithTheSixteenAndHasNoRepeats) {
  const auto big = default_palette(256);
  const auto standard = default_palette(16);
  ASSERT_EQ(big.size(), 256u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(big[i], standard[i]) << i;
  // Tuples give the set an ordering to detect duplicates by; 240 survivors mean that entries 16 to
  // 255 all differ from each other.
  std::set<std::tuple<int, int, int>> beyond;
  for (std::size_t i = 16; i < 256; ++i) beyond.emplace(big[i].r, big[i].g, big[i].b);
  EXPECT_EQ(beyond.size(), 240u);
}

TEST(Palette, TwoColorsAreBlackAndWhite) {
  const auto palette = default_palette(2);
  ASSERT_EQ(palette.size(), 2u);
  // The parentheses keep the preprocessor from splitting the braced commas into extra macro
  // arguments.
  EXPECT_EQ(palette[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(palette[1], (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(Palette, FourColorsStartWithBlackAndDiffer) {
  const auto palette = default_palette(4);
  ASSERT_EQ(palette.size(), 4u);
  EXPECT_EQ(palette[0], (Rgb{0, 0, 0}));
  std::set<std::tuple<int, int, int>> distinct;
  for (const Rgb& c : palette) distinct.emplace(c.r, c.g, c.b);
  EXPECT_EQ(distinct.size(), 4u);
}

TEST(Palette, OtherCountsHaveNone) {
  for (int colors : {0, 1, 3, 8, 17, -16}) EXPECT_TRUE(default_palette(colors).empty()) << colors;
}

}  // namespace
}  // namespace velmora::core
