#include "sharp_bilinear.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmora::backends::window {
namespace {

// Grey levels by letter: the pictures are drawn as ASCII art.
const std::map<char, std::uint32_t> levels{{'.', 0}, {'o', 100}, {'#', 200}, {'-', 50}, {'=', 150}};

std::uint32_t grey(std::uint32_t level) { return level << 16 | level << 8 | level; }

// Scales the picture (rows of '.' and '#', colour numbers 0 and 1) to
// width x height and draws the result with the letters of levels.
std::vector<std::string> scaled(const std::vector<std::string>& picture, int width, int height) {
  const int source_width = static_cast<int>(picture[0].size());
  const int source_height = static_cast<int>(picture.size());
  std::vector<std::uint8_t> pixels;
  for (const std::string& row : picture)
    for (char c : row) pixels.push_back(c == '#' ? 1 : 0);
  std::uint32_t colors[256] = {grey(0), grey(200)};
  SharpBilinear scaler;
  scaler.resize({source_width, source_height}, {width, height});
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0xDEADBEEF);
  scaler.scale(pixels.data(), colors, out.data(), width);
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel = out[static_cast<std::size_t>(y) * width + x];
      char letter = '?';
      for (auto [c, level] : levels)
        if (grey(level) == pixel) letter = c;
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

using Picture = std::vector<std::string>;

TEST(SharpBilinear, TwoPixelsAcrossEveryWidth) {
  struct Case {
    int width;
    Picture expected;
  } cases[] = {
      {2, {".#"}},
      {3, {".o#"}},      // one blended pixel at the boundary
      {4, {"..##"}},     // a whole multiple: nearest neighbour, no blending
      {5, {"..o##"}},
      {6, {"...###"}},
      {7, {"...o###"}},
      {8, {"....####"}},
  };
  for (const Case& c : cases) EXPECT_EQ(scaled({".#"}, c.width, 1), c.expected) << c.width;
}

TEST(SharpBilinear, RowsScaleAsColumnsDo) {
  EXPECT_EQ(scaled({".", "#"}, 1, 5), (Picture{".", ".", "o", "#", "#"}));
  EXPECT_EQ(scaled({".", "#"}, 1, 4), (Picture{".", ".", "#", "#"}));
}

TEST(SharpBilinear, BlendsOnlyWhereSourcePixelsMeet) {
  EXPECT_EQ(scaled({".#", "#."}, 5, 5), (Picture{
                                            "..o##",
                                            "..o##",
                                            "ooooo",
                                            "##o..",
                                            "##o..",
                                        }));
  EXPECT_EQ(scaled({"#..#"}, 8, 3), (Picture{"##....##", "##....##", "##....##"}));
}

TEST(SharpBilinear, FractionalShareAtABoundary) {
  // 3 -> 4 through a prescale by 2: the two middle pixels are three
  // quarters the middle source pixel and a quarter its neighbour.
  EXPECT_EQ(scaled({".#."}, 4, 1), (Picture{".==."}));
}

TEST(SharpTaps, WholeMultiplesAreNearestNeighbour) {
  for (int factor : {1, 2, 3, 5}) {
    std::vector<Tap> taps = sharp_taps(7, 7 * factor);
    for (int i = 0; i < 7 * factor; ++i)
      EXPECT_EQ(taps[i], (Tap{i / factor, i / factor, 0})) << factor << " " << i;
  }
}

// 640x350 into 480 rows: each output row shows one source row or mixes two
// neighbours, the rows go down in order, every source row shows, and no
// boundary is smeared over more than one row.
TEST(SharpTaps, UnevenScalesNeverDoubleOrSmearARow) {
  for (auto [source, target] : {std::pair{350, 480}, {200, 480}, {348, 540}, {480, 1050}}) {
    std::vector<Tap> taps = sharp_taps(source, target);
    ASSERT_EQ(static_cast<int>(taps.size()), target);
    std::vector<int> blends_at(source, 0);
    std::vector<bool> seen(source, false);
    int last = 0;
    for (const Tap& tap : taps) {
      EXPECT_GE(tap.first, last);
      last = tap.first;
      seen[tap.first] = true;
      if (tap.weight == 0) {
        EXPECT_EQ(tap.second, tap.first);
        continue;
      }
      EXPECT_EQ(tap.second, tap.first + 1);
      EXPECT_GT(tap.weight, 0);
      EXPECT_LT(tap.weight, 256);
      seen[tap.second] = true;
      ++blends_at[tap.first];
    }
    for (int row = 0; row < source; ++row) {
      EXPECT_TRUE(seen[row]) << source << "->" << target << " row " << row;
      EXPECT_LE(blends_at[row], 1) << source << "->" << target << " row " << row;
    }
    EXPECT_EQ(taps.back().first, source - 1);
  }
}

TEST(Blend, MixesEveryByteWithRounding) {
  EXPECT_EQ(blend(0x00000000u, 0xC8643228u, 128), 0x64321914u);
  EXPECT_EQ(blend(0xFFFFFFFFu, 0x00000000u, 64), 0xBFBFBFBFu);
  EXPECT_EQ(blend(0x12345678u, 0x9ABCDEF0u, 0), 0x12345678u);
  EXPECT_EQ(blend(0x12345678u, 0x9ABCDEF0u, 256), 0x9ABCDEF0u);
}

}  // namespace
}  // namespace velmora::backends::window
