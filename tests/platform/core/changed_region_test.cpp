// What changed between two pages: hand-made pages and the rectangles their
// changes must give.
#include "velmora/core/changed_region.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace velmora::core {
namespace {

// An 8 x 12 page of zeros with the pixels listed set to 5.
std::vector<std::uint8_t> page(std::initializer_list<std::pair<int, int>> set) {
  // Eight pixels to a row, so (3, 2) is byte 2 * 8 + 3 = 19. The points are not checked and have
  // to lie on the page.
  std::vector<std::uint8_t> pixels(8 * 12, 0);
  for (auto [x, y] : set) pixels[y * 8 + x] = 5;
  return pixels;
}

// Up to four unchanged rows between two changes are bridged. Rows 1 and 6 have four between them
// and give one rect, x 2 to 5 and y 1 to 6, so {2, 1, 4, 6}; rows 1 and 7 have five between them
// and give two.
TEST(ChangedRects, RunsOfChangedRowsAsWideAsTheirChanges) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> after;
    std::vector<Rect> rects;
  } cases[] = {
      {"nothing", page({}), {}},
      {"one pixel", page({{3, 2}}), {{3, 2, 1, 1}}},
      {"two in a row", page({{1, 4}, {6, 4}}), {{1, 4, 6, 1}}},
      {"corners", page({{0, 0}, {7, 11}}), {{0, 0, 1, 1}, {7, 11, 1, 1}}},
      {"four rows apart: one", page({{2, 1}, {5, 6}}), {{2, 1, 4, 6}}},
      {"five rows apart: two", page({{2, 1}, {5, 7}}), {{2, 1, 1, 1}, {5, 7, 1, 1}}},
      {"a block", page({{1, 3}, {2, 3}, {1, 4}, {2, 4}}), {{1, 3, 2, 2}}},
  };
  // All zeros, so the pixels set in after are exactly the changes.
  const std::vector<std::uint8_t> before = page({});
  for (const auto& c : cases)
    EXPECT_EQ(changed_rects(before.data(), c.after.data(), {8, 12}), c.rects) << c.what;
}

// Each strip is gathered on its own: columns 30 and 33 are close but lie in strips 0 to 31 and 32
// to 63, so they stay two rects. Inside one strip the changes of neighbouring rows are united:
// columns 40, 33 and 60 in rows 4 to 6 give x 33 to 60, which is {33, 4, 28, 3}.
TEST(ChangedRects, ChangesFarApartInTheSameRowsAreRectsOfTheirOwn) {
  // 100 columns: strips of 32 from 0, 32, 64 and 96.
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> set;
    std::vector<Rect> rects;
  } cases[] = {
      {"two rocks side by side", {{3, 5}, {4, 6}, {70, 5}, {72, 7}}, {{3, 5, 2, 2}, {70, 5, 3, 3}}},
      {"across a strip's edge", {{30, 2}, {33, 2}}, {{30, 2, 1, 1}, {33, 2, 1, 1}}},
      {"the last, narrow strip", {{99, 9}}, {{99, 9, 1, 1}}},
      {"inside one word of a strip", {{9, 0}, {14, 0}}, {{9, 0, 6, 1}}},
      {"either side of a word's edge", {{7, 1}, {8, 1}}, {{7, 1, 2, 1}}},
      {"a strip's first and last pixels", {{32, 4}, {63, 4}}, {{32, 4, 32, 1}}},
      {"words apart in one strip", {{41, 3}, {62, 3}}, {{41, 3, 22, 1}}},
      {"two in the narrow strip", {{96, 8}, {98, 8}}, {{96, 8, 3, 1}}},
      {"a whole strip, then less below", {{32, 4}, {63, 4}, {40, 5}}, {{32, 4, 32, 2}}},
      {"narrow, then wider below", {{40, 4}, {33, 5}, {60, 6}}, {{33, 4, 28, 3}}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> before(100 * 10, 0), after = before;
    for (auto [x, y] : c.set) after[y * 100 + x] = 3;
    EXPECT_EQ(changed_rects(before.data(), after.data(), {100, 10}), c.rects) << c.what;
  }
}

// A word here is eight pixels, so 7 and 8 lie in different ones. The rect must end on the changed
// pixels themselves and not on the edges of their words: 9 and 14 give x 9 with width 6.
TEST(ChangedRects, AChangeEndsOnItsOwnPixelAnywhereInAStrip) {
  // 100 columns; each case changes pixels of row 1 only.
  const struct {
    const char* what;
    std::vector<int> set;
    Rect rect;
  } cases[] = {
      {"a strip's first and last", {0, 31}, {0, 1, 32, 1}},
      {"either side of a word's edge", {7, 8}, {7, 1, 2, 1}},
      {"inside one word", {9, 14}, {9, 1, 6, 1}},
      {"alone in the middle", {16}, {16, 1, 1, 1}},
      {"in the second strip", {39, 40}, {39, 1, 2, 1}},
      {"the first of the last word", {56, 57}, {56, 1, 2, 1}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> before(100 * 3, 0), after = before;
    // 100 + x is column x of row 1. Rows 0 and 2 stay equal, so a rect that is too high would
    // show.
    for (int x : c.set) after[100 + x] = 9;
    EXPECT_EQ(changed_rects(before.data(), after.data(), {100, 3}), std::vector<Rect>{c.rect}) << c.what;
  }
}

// The range is half open: {5, 6} looks at row 5 alone, and {2, 9} leaves out the changes in rows 1
// and 9. A range reaching past the page, such as {-3, 40}, is cut to it, and an empty range gives
// no rects.
TEST(ChangedRects, OnlyTheRowsWithinAreLookedAt) {
  const std::vector<std::uint8_t> before = page({}), after = page({{1, 1}, {2, 5}, {3, 9}});
  const struct {
    Rows within;
    std::vector<Rect> rects;
  } cases[] = {
      {{0, 12}, {{1, 1, 3, 9}}},
      {{2, 9}, {{2, 5, 1, 1}}},
      {{5, 6}, {{2, 5, 1, 1}}},
      {{6, 9}, {}},
      {{0, 0}, {}},
      {{-3, 40}, {{1, 1, 3, 9}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(changed_rects(before.data(), after.data(), {8, 12}, c.within), c.rects)
        << c.within.top << ".." << c.within.bottom;
}

// The answer is one half-open range from the first row that differs to just past the last. Changes
// in rows 2 and 6 give {2, 7}, with the equal rows between them included. No difference gives {0,
// 0}.
TEST(CopyChangedRows, CopiesTheRowsThatDifferAndSaysWhichRange) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> from;
    Rows rows;
  } cases[] = {
      {"nothing", page({}), {0, 0}},
      {"one row", page({{4, 3}}), {3, 4}},
      {"first and last", page({{0, 0}, {7, 11}}), {0, 12}},
      {"two apart", page({{2, 2}, {5, 6}}), {2, 7}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> into = page({});
    EXPECT_EQ(copy_changed_rows(c.from.data(), into.data(), {8, 12}), c.rows) << c.what;
    // The whole page is compared, so a changed row outside the range returned would be found too.
    EXPECT_EQ(into, c.from) << c.what;
  }
}

TEST(ChangedRects, ManyScatteredChangesBecomeOneRect) {
  std::vector<std::uint8_t> before(10 * 800, 0), after = before;
  // Steps of 6 leave five equal rows between changes, enough to keep two of them apart on a small
  // page. With this many the answer is the one rect around them all: x 0 to 8 and y 0 to 798,
  // hence 9 by 799.
  for (int y = 0; y < 800; y += 6) after[y * 10 + y % 10] = 1;  // 134 runs to row 798, x 0 to 8
  EXPECT_EQ(changed_rects(before.data(), after.data(), {10, 800}), (std::vector<Rect>{{0, 0, 9, 799}}));
}

}  // namespace
}  // namespace velmora::core
