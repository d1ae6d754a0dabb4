// Rows scaled across by runs of one colour number: long runs, runs of one
// pixel, runs that end where a column blends and where none does, and parts
// that begin or end inside a run.
#include "sharp_bilinear.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::backends::window {
namespace {

std::uint32_t grey(std::uint32_t level) { return level << 16 | level << 8 | level; }

// One row of '.' and '#' (grey 0 and 200) scaled to width, only the target
// columns [from, to) written; '?' is a column left alone, 'o' the even mix.
std::string scaled_row(const std::string& row, int width, int from, int to) {
  std::vector<std::uint8_t> pixels;
  for (char c : row) pixels.push_back(c == '#' ? 1 : 0);
  std::uint32_t colors[256] = {grey(0), grey(200)};
  SharpBilinear scaler;
  scaler.resize({static_cast<int>(row.size()), 1}, {width, 1});
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width), 0xDEADBEEF);
  scaler.scale_part(pixels.data(), colors, out.data(), width, {from, 0, to - from, 1});
  std::string text;
  for (std::uint32_t pixel : out)
    text += pixel == grey(0) ? '.' : pixel == grey(200) ? '#' : pixel == grey(100) ? 'o' : '?';
  return text;
}

// Every picture of rows of '.' and '#' as scaled_row() names its pixels, ','
// for a quarter mix.
char name_of(std::uint32_t pixel) {
  if (pixel == grey(0)) return '.';
  if (pixel == grey(200)) return '#';
  if (pixel == grey(100)) return 'o';
  return pixel == grey(50) ? ',' : '?';
}

// Two and a half times across (a prescale by 3, then 6 to 5): each pair of
// source pixels p q becomes "p p mix q q".
TEST(ScaledRuns, EveryRunEndsAsInAPixelByPixelScale) {
  struct Case {
    const char* row;
    const char* expected;
  } cases[] = {
      {"................", "........................................"},  // one run past a word
      {"################", "########################################"},
      {"...#", ".......o##"},                                                // ends at a blend
      {".#.#", "..o##..o##"},                                                // runs of one pixel
      {"..##", ".....#####"},                                                // ends where none blends
      {"#...........#...", "##o...........................##o......."},
      {"........#.......", "....................##o................."},  // ends on a word's edge
      {".........#......", "......................o##..............."},
  };
  for (const Case& c : cases) {
    const int width = static_cast<int>(std::string(c.row).size()) * 5 / 2;
    EXPECT_EQ(scaled_row(c.row, width, 0, width), c.expected) << c.row;
  }
}

TEST(ScaledRuns, APartInsideRunsWritesOnlyItsColumns) {
  const std::string row = "........#.......";
  struct Case {
    int from;
    int to;
    const char* expected;
  } cases[] = {
      {13, 27, "?????????????.......##o....?????????????"},
      {22, 23, "??????????????????????o?????????????????"},
      {21, 22, "?????????????????????#??????????????????"},
      {0, 1, ".???????????????????????????????????????"},
      {39, 40, "???????????????????????????????????????."},
  };
  for (const Case& c : cases) EXPECT_EQ(scaled_row(row, 40, c.from, c.to), c.expected) << c.from;
}

// Parts given in any order, side by side, overlapping and of different
// heights, scaled together: each target row shows exactly the columns of the
// parts that hold it, however the rows before it were cut.
TEST(ScaledRuns, PartsScaledTogetherWriteExactlyTheirPixels) {
  const std::vector<std::uint8_t> pixels{1, 0, 0, 1,
                                         0, 1, 0, 0};  // "#..#" over ".#.."
  std::uint32_t colors[256] = {grey(0), grey(200)};
  SharpBilinear scaler;
  scaler.resize({4, 2}, {10, 5});
  std::vector<std::uint32_t> out(50, 0xDEADBEEF);
  const std::vector<Rect> parts{{7, 2, 3, 1}, {0, 0, 3, 3}, {4, 4, 4, 1}, {3, 1, 2, 4}};
  scaler.scale_parts(pixels.data(), colors, out.data(), 10, parts);
  // The whole picture would be ##o....o## twice, ooooo..,oo, ..o##..... twice.
  const char* expected[] = {"##o???????", "##o..?????", "ooooo??,oo", "???##?????", "???##...??"};
  for (int y = 0; y < 5; ++y) {
    std::string row;
    for (int x = 0; x < 10; ++x) row += name_of(out[y * 10 + x]);
    EXPECT_EQ(row, expected[y]) << "row " << y;
  }
}

// Two source rows two and a half times down and across: the middle target
// row is their even mix, which differs from the first row only under the
// source pixels where the rows differ, near or far from each other, in the
// first, a middle or the last word of the row.
TEST(ScaledRuns, ARowBetweenTwoMixesOnlyWhereTheyDiffer) {
  struct Case {
    const char* top;
    const char* bottom;
    const char* middle;
  } cases[] = {
      {"........................", "........................",
       "............................................................"},
      {"#.......................", "........................",
       "oo,........................................................."},
      {"#.......................", "#..........#...........#",
       "##o........................,oo...........................,oo"},
      {"........#...............", "#.......#...............",
       "oo,.................##o....................................."},
      {"..........................", ".........................#",
       "..............................................................,oo"},
  };
  for (const Case& c : cases) {
    const std::string top = c.top, bottom = c.bottom;
    std::vector<std::uint8_t> pixels;
    for (char p : top + bottom) pixels.push_back(p == '#' ? 1 : 0);
    std::uint32_t colors[256] = {grey(0), grey(200)};
    const int width = static_cast<int>(top.size()) * 5 / 2;
    SharpBilinear scaler;
    scaler.resize({static_cast<int>(top.size()), 2}, {width, 5});
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * 5, 0xDEADBEEF);
    scaler.scale(pixels.data(), colors, out.data(), width);
    std::string middle;
    for (int x = 0; x < width; ++x) middle += name_of(out[2 * width + x]);
    EXPECT_EQ(middle, c.middle) << top << " over " << bottom;
  }
}

}  // namespace
}  // namespace velmora::backends::window
