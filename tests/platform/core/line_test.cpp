/*
 * Checks the pixels that Canvas lights for lines, line styles, thick lines and open polylines.
 * Small lines are compared with pixel lists and character pictures written by hand. Lines with
 * far-off ends are compared with reference_line, a slow exact computation that is itself checked
 * against some of the hand-made lists. Random sweeps then cover three properties: clipping agrees
 * with the reference, a solid line hits the same pixels from either end, and clipping does not
 * shift a style's pattern. Style, thickness and colour are canvas state, so tests set them before
 * drawing, and a canvas used for several lines is cleared or erased between comparisons.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "picture.h"
#include "velmora/core/canvas.h"

namespace velmora::core {
namespace {

using testing::lit_pixels;
using testing::make_canvas;
using testing::picture;
using testing::rows;
using Pixels = std::vector<std::pair<int, int>>;

// Puts pixels in row order, by y and then by x. EXPECT_EQ on vectors compares element by element,
// so an expected list has to be in the same order as the one from lit_pixels, whatever order it
// was written or generated in.
Pixels sorted(Pixels pixels) {
  std::sort(pixels.begin(), pixels.end(), [](auto a, auto b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
  });
  return pixels;
}

struct LineCase {
  // Becomes the last part of the generated test name, so it must be unique within the suite and
  // hold only letters, digits and underscores.
  const char* name;
  int x1, y1, x2, y2;
  Pixels pixels;  // in row order
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages; without it, it would fall back to dumping the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineRuleTest : public ::testing::TestWithParam<LineCase> {};

// Draws the line from each end on its own fresh canvas and expects the same list both times.
// Direction matters only at exact ties, where a rule based on the starting point would give
// different pixels.
TEST_P(LineRuleTest, NearestPixelsFromEitherEnd) {
  const LineCase& c = GetParam();
  Canvas forward = make_canvas(12, 12);
  forward.line(c.x1, c.y1, c.x2, c.y2);
  EXPECT_EQ(lit_pixels(forward), sorted(c.pixels)) << "forward";
  Canvas backward = make_canvas(12, 12);
  backward.line(c.x2, c.y2, c.x1, c.y1);
  EXPECT_EQ(lit_pixels(backward), sorted(c.pixels)) << "backward";
}

// The coordinates must stay inside the 12 by 12 canvas the test makes, since the lists name every
// pixel of the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineRuleTest,
    ::testing::Values(
        LineCase{"point", 3, 4, 3, 4, {{3, 4}}},
        LineCase{"horizontal", 2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        LineCase{"vertical", 7, 1, 7, 4, {{7, 1}, {7, 2}, {7, 3}, {7, 4}}},
        LineCase{"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        LineCase{"anti_diagonal", 1, 4, 4, 1, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}},
        // y = x / 3: no ties.
        LineCase{"shallow", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        // y = 0.4 x: no ties.
        LineCase{"shallow_fifths", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        // y = x / 2: ties at x = 1 and 3 go towards the end with the smaller x.
        LineCase{"ties_falling", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        LineCase{"ties_rising", 0, 2, 4, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
        // x = y / 2: ties go towards the end with the smaller y.
        LineCase{"steep_ties", 0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        LineCase{"steep_ties_leaning_left", 2, 0, 0, 4, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}}},
        // x = 5 + y / 4: the tie at y = 2 goes towards (5, 0).
        LineCase{"steep", 5, 0, 6, 4, {{5, 0}, {5, 1}, {5, 2}, {6, 3}, {6, 4}}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Both lines have ties at x = 2 and x = 6, which go towards the end with the smaller x. The
// falling line is at y = 1.5 for x = 2 and lights y = 1; the rising one is at y = 4.5 there and
// lights y = 5, because its left end is at y = 6.
TEST(LinePicture, SlopeThreeQuartersWithItsTies) {
  Canvas canvas = make_canvas(10, 8);
  canvas.line(0, 0, 8, 6);
  canvas.line(8, 0, 0, 6);
  EXPECT_PICTURE(picture(canvas), rows({"#.......#.",
                                        ".##....#..",
                                        "...#.##...",
                                        "....#.....",
                                        "...#.##...",
                                        ".##....#..",
                                        "#.......#.",
                                        ".........."}));
}

// The nearest-pixel rule stated directly: for each on-screen step along the
// major axis, the minor coordinate nearest the exact line, exact ties going
// to the end point with the smaller major coordinate.
__extension__ using Wide = __int128;

// Works in a (major) and b (minor) coordinates, so one loop serves shallow and steep lines, and
// swaps back when storing a pixel. Coordinates are 64-bit because the difference of two ints can
// reach 4294967295.
Pixels reference_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                      int width, int height) {
  const bool x_major = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  std::int64_t a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  std::int64_t a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
  // Ordering the ends by major coordinate makes the result independent of drawing direction and
  // leaves b1 as the end that ties go towards.
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int major_size = x_major ? width : height;
  const int minor_size = x_major ? height : width;
  Pixels pixels;
  // Limiting the major range to the screen keeps the loop to at most major_size steps, even for a
  // line four billion pixels long. The offset is still measured from the true end a1, so clipping
  // cannot move a pixel.
  const std::int64_t a_last = std::min<std::int64_t>(a2, major_size - 1);
  for (std::int64_t a = std::max<std::int64_t>(a1, 0); a <= a_last; ++a) {
    std::int64_t b = b1;
    // The major difference is the larger one, so it is zero only for a single point; b then stays
    // at b1 and the division by zero is avoided.
    if (a2 != a1) {
      // Both factors can approach 2 to the power 32, so their product may not fit in 64 bits.
      const Wide along = Wide(a - a1) * (b2 - b1);  // exact minor offset times (a2 - a1)
      const Wide length = a2 - a1;
      Wide whole = along / length;
      Wide part = along % length;
      // C++ division truncates towards zero. This turns it into a floor, with part from 0 to
      // length - 1, so one rounding test serves both signs.
      if (part < 0) {
        part += length;
        whole -= 1;
      }
      // A tie must move towards b1: down for a positive offset, up for a negative one. For (0, 2)
      // to (4, 0) at x = 1, along is -2 and length 4, giving whole = -1 and part = 2. That is a
      // tie with whole below zero, so it rounds up to offset 0 and y stays 2.
      const bool round_up = 2 * part > length || (2 * part == length && whole < 0);
      b = b1 + static_cast<std::int64_t>(whole + (round_up ? 1 : 0));
    }
    // Skips rather than stops, because a line may start off the screen on the minor axis and enter
    // it later.
    if (b < 0 || b >= minor_size) continue;
    pixels.emplace_back(static_cast<int>(x_major ? a : b), static_cast<int>(x_major ? b : a));
  }
  return sorted(pixels);
}

// Uses the two tie cases from the hand-written table, one falling and one rising, so both branches
// of the tie rule are checked before the reference is relied on.
TEST(LineReference, AgreesWithTheHandPicture) {
  EXPECT_EQ(reference_line(0, 0, 4, 2, 12, 12), sorted({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
  EXPECT_EQ(reference_line(0, 2, 4, 0, 12, 12), sorted({{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}));
}

struct FarLineCase {
  const char* name;
  // Held as 64-bit for reference_line, but each value must fit in an int because the test casts it
  // for Canvas::line.
  std::int64_t x1, y1, x2, y2;
  Pixels pixels;  // empty: compare with the reference only
};

void PrintTo(const FarLineCase& c, std::ostream* out) { *out << c.name; }

class FarLineTest : public ::testing::TestWithParam<FarLineCase> {};

TEST_P(FarLineTest, ClippedLinesKeepTheirExactPixels) {
  const FarLineCase& c = GetParam();
  Canvas canvas(*find_mode(9, 2));
  canvas.line(static_cast<int>(c.x1), static_cast<int>(c.y1), static_cast<int>(c.x2),
              static_cast<int>(c.y2));
  // The size given here has to match the mode chosen above, or the reference would clip at
  // different edges.
  const Pixels expected = reference_line(c.x1, c.y1, c.x2, c.y2, 640, 480);
  EXPECT_EQ(lit_pixels(canvas), expected);
  // Compares the hand-made list with the reference, not with the canvas, so that a mistake shared
  // by the two computations would show.
  if (!c.pixels.empty()) {
    EXPECT_EQ(expected, sorted(c.pixels));
  }
  // Without clearing, pixels left by the forward line would hide any that the backward line
  // misses.
  canvas.clear();
  canvas.line(static_cast<int>(c.x2), static_cast<int>(c.y2), static_cast<int>(c.x1),
              static_cast<int>(c.y1));
  EXPECT_EQ(lit_pixels(canvas), expected) << "backward";
}

// Both ends are included; the list is empty if x_last is less than x_first.
Pixels row_of(int y, int x_first, int x_last) {
  Pixels pixels;
  for (int x = x_first; x <= x_last; ++x) pixels.emplace_back(x, y);
  return pixels;
}

// Gives (0, 0) to (count - 1, count - 1). A count of 480 suits the 640 by 480 screen, where the
// diagonal leaves at the bottom, after (479, 479).
Pixels diagonal(int count) {
  Pixels pixels;
  for (int i = 0; i < count; ++i) pixels.emplace_back(i, i);
  return pixels;
}

// Cases with {} rely on the reference alone. The ones spanning the full int range are there for
// arithmetic that would overflow if coordinate differences were held in an int.
INSTANTIATE_TEST_SUITE_P(
    Extremes, FarLineTest,
    ::testing::Values(
        FarLineCase{"corner_to_corner_16bit", -32768, -32768, 32767, 32767, diagonal(480)},
        FarLineCase{"corner_to_corner_int", INT_MIN, INT_MIN, INT_MAX, INT_MAX, diagonal(480)},
        // y = 100 + (x + 32768) / 65535: just past 100.5 on the whole screen.
        FarLineCase{"long_shallow", -32768, 100, 32767, 101, row_of(101, 0, 639)},
        FarLineCase{"long_shallow_int", INT_MIN, 7, INT_MAX, 7, row_of(7, 0, 639)},
        FarLineCase{"left_of_screen", -32768, -5, -1, 400, {}},
        FarLineCase{"above_screen", -100, -32768, 700, -1, {}},
        FarLineCase{"crossing_a_corner", -1000, 300, 300, -1000, {}},
        FarLineCase{"steep_through_screen", 100, -32768, 500, 32767, {}},
        FarLineCase{"grazing_the_bottom", -32768, 32767, 32767, 479 - 32767, {}},
        FarLineCase{"int_range_steep", INT_MIN + 5, INT_MAX, INT_MAX - 3, INT_MIN, {}},
        FarLineCase{"int_range_shallow", INT_MIN, -3, INT_MAX, 500, {}},
        FarLineCase{"far_right_to_far_left", 2000000000, 240, -2000000000, 241, {}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(LineSweep, ClippedLinesMatchTheReference) {
  constexpr int width = 80, height = 60;
  // A fixed seed repeats the same lines on every run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> any_int(INT_MIN, INT_MAX);
  std::uniform_int_distribution<int> sixteen(-32768, 32767);
  std::uniform_int_distribution<int> near_x(-20, width + 20);
  std::uniform_int_distribution<int> near_y(-20, height + 20);
  Canvas canvas = make_canvas(width, height);
  for (int pass = 0; pass < 6000; ++pass) {
    // One end far away (any int or 16-bit), the other on or near the screen,
    // or both far on opposite sides of a point near the screen.
    const bool wide = pass % 2 == 0;
    const std::int64_t fx = wide ? any_int(random) : sixteen(random);
    const std::int64_t fy = wide ? any_int(random) : sixteen(random);
    std::int64_t nx = near_x(random), ny = near_y(random);
    if (pass % 3 == 0) {
      // Mirrors the far end through the near point, which becomes the midpoint: fx = -1000 and nx
      // = 10 give mx = 1020. If the mirrored point does not fit in an int, the near point itself
      // stays as the second end.
      const std::int64_t mx = 2 * nx - fx, my = 2 * ny - fy;
      if (mx >= INT_MIN && mx <= INT_MAX && my >= INT_MIN && my <= INT_MAX) {
        nx = mx;
        ny = my;
      }
    }
    canvas.clear();
    canvas.line(static_cast<int>(fx), static_cast<int>(fy), static_cast<int>(nx),
                static_cast<int>(ny));
    ASSERT_EQ(lit_pixels(canvas), reference_line(fx, fy, nx, ny, width, height))
        << fx << "," << fy << " - " << nx << "," << ny;
  }
}

// The canvas is not cleared between passes, so each pass needs the previous one to have erased
// everything. A pixel that the return line misses stays lit and fails the assertion.
TEST(LineSweep, DrawThenEraseFromTheOtherEndLeavesNothing) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> coordinate(-40, 80);
  std::uniform_int_distribution<int> color(1, 15);
  Canvas canvas = make_canvas(40, 30);
  for (int pass = 0; pass < 20000; ++pass) {
    const int x1 = coordinate(random), y1 = coordinate(random);
    const int x2 = coordinate(random), y2 = coordinate(random);
    canvas.set_line_style(0, 0, pass % 4 == 0 ? 3 : 1);
    canvas.settings().color = color(random);
    canvas.line(x1, y1, x2, y2);
    canvas.settings().color = 0;
    canvas.line(x2, y2, x1, y1);
    ASSERT_TRUE(lit_pixels(canvas).empty()) << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

// The small canvas corresponds to the window of the big one that starts at (margin, margin), so
// the same line shifted by margin must look identical there. This also tests the pattern's phase:
// a horizontal line starting at x = -20 reaches x = 0 at its pixel 20, which must use pattern
// position 20 - 16 = 4.
TEST(LineSweep, ClippedLinesEqualTheUnclippedLineOnABigCanvas) {
  constexpr int margin = 300;
  constexpr int width = 48, height = 36;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-margin, width + margin - 1);
  std::uniform_int_distribution<int> style(0, 4);
  std::uniform_int_distribution<unsigned> pattern(0, 0xFFFF);
  Canvas small = make_canvas(width, height);
  Canvas big = make_canvas(width + 2 * margin, height + 2 * margin);
  for (int pass = 0; pass < 3000; ++pass) {
    const int x1 = coordinate(random), y1 = coordinate(random);
    const int x2 = coordinate(random), y2 = coordinate(random);
    const int s = style(random);
    const unsigned p = pattern(random);
    const int thickness = pass % 3 == 0 ? 3 : 1;
    small.set_line_style(s, p, thickness);
    big.set_line_style(s, p, thickness);
    small.clear();
    small.line(x1, y1, x2, y2);
    big.settings().color = 15;
    big.line(x1 + margin, y1 + margin, x2 + margin, y2 + margin);
    ASSERT_PICTURE(picture(small), picture(big, margin, margin, width, height))
        << x1 << "," << y1 << " - " << x2 << "," << y2 << " style " << s << " pattern " << p;
    big.settings().color = 0;  // the same call again erases exactly what it drew
    // Keeps the direction of the first call, because a patterned line drawn from the other end
    // would start its pattern there and miss some pixels.
    big.line(x1 + margin, y1 + margin, x2 + margin, y2 + margin);
  }
}

struct StyleCase {
  const char* name;
  int style;
  // Used by style 4 only; the built-in styles 0 to 3 pass 0 here and still light pixels.
  unsigned pattern;
  int x1, x2;
  const char* row;
};

void PrintTo(const StyleCase& c, std::ostream* out) { *out << c.name; }

class LineStyleTest : public ::testing::TestWithParam<StyleCase> {};

// The pattern is read from its top bit, one bit per pixel in drawing order, and repeats after 16.
// With 0xC001 drawn from x = 19 leftwards, pixels 0, 1 and 15 light x = 19, 18 and 4, and the
// repeat lights x = 3 and 2. The 20 columns leave room to see that repeat.
TEST_P(LineStyleTest, PatternStartsWithItsTopBitAtTheFirstPixel) {
  const StyleCase& c = GetParam();
  Canvas canvas = make_canvas(20, 1);
  ASSERT_TRUE(canvas.set_line_style(c.style, c.pattern, 1));
  canvas.line(c.x1, 0, c.x2, 0);
  EXPECT_PICTURE(picture(canvas), rows({c.row}));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, LineStyleTest,
    ::testing::Values(StyleCase{"solid", 0, 0, 0, 19, "####################"},
                      StyleCase{"dotted", 1, 0, 0, 19, "#.#.#.#.#.#.#.#.#.#."},
                      StyleCase{"centre", 2, 0, 0, 19, "########...##...####"},
                      StyleCase{"dashed", 3, 0, 0, 19, "######..######..####"},
                      StyleCase{"user", 4, 0xF000, 0, 19, "####............####"},
                      StyleCase{"user_from_the_right", 4, 0xF000, 19, 0, "####............####"},
                      StyleCase{"user_asymmetric_from_the_right", 4, 0xC001, 19, 0,
                                "..###.............##"},
                      StyleCase{"user_pattern_zero", 4, 0, 0, 19, "...................."},
                      StyleCase{"pattern_ignored_when_built_in", 0, 0, 0, 19,
                                "####################"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Pattern bits count steps along the major axis, here one per row. Pixel 2 is at y = 2, where x =
// 4 / 7 rounds to 1.
TEST(LineStyle, PatternFollowsThePixelsOfASteepLine) {
  Canvas canvas = make_canvas(3, 8);
  canvas.set_line_style(4, 0xA000, 1);  // pixels 0 and 2 only
  canvas.line(0, 0, 2, 7);
  EXPECT_PICTURE(picture(canvas), rows({"#..",
                                        "...",
                                        ".#.",
                                        "...",
                                        "...",
                                        "...",
                                        "...",
                                        "..."}));
}

// Thickness widens a line only across its minor axis and does not lengthen it. The steep line
// moves from x = 9 to x = 10 between y = 4 (9.4) and y = 5 (9.6), and its neighbours move with it.
TEST(LineThickness, ThreeAddsTheNeighboursAcrossTheMinorAxis) {
  Canvas canvas = make_canvas(12, 9);
  canvas.set_line_style(0, 0, 3);
  canvas.settings().color = 2;
  canvas.line(1, 1, 5, 1);  // shallow: neighbours above and below
  canvas.settings().color = 15;
  canvas.line(9, 2, 10, 7);  // steep: neighbours left and right
  EXPECT_PICTURE(picture(canvas), rows({".22222......",
                                        ".22222......",
                                        ".22222..###.",
                                        "........###.",
                                        "........###.",
                                        ".........###",
                                        ".........###",
                                        ".........###",
                                        "............"}));
}

// Clipping applies to each of the three strands separately. The horizontal line covers rows -1 to
// 1, of which 0 and 1 show; the vertical one covers columns 4 to 6, of which 4 and 5 show.
TEST(LineThickness, ThickLinesAreClippedLikeThinOnes) {
  Canvas canvas = make_canvas(6, 3);
  canvas.set_line_style(0, 0, 3);
  canvas.line(-5, 0, 100, 0);
  canvas.line(5, -100, 5, 100);
  EXPECT_PICTURE(picture(canvas), rows({"######",
                                        "######",
                                        "....##"}));
}

// The last point is not joined to the first: a closing line from (2, 4) to (0, 0) would light (1,
// 2), which is blank in the picture.
TEST(DrawPoly, OpenPathThroughThePoints) {
  Canvas canvas = make_canvas(7, 5);
  const Point16 path[] = {{0, 0}, {6, 0}, {6, 4}, {2, 4}};
  canvas.draw_poly(path);
  EXPECT_PICTURE(picture(canvas), rows({"#######",
                                        "......#",
                                        "......#",
                                        "......#",
                                        "..#####"}));
}

// A single point has no segment to draw, yet must still light its pixel. The empty call comes
// first so that the blank canvas can be checked.
TEST(DrawPoly, OnePointIsOnePixelAndNoPointsNothing) {
  Canvas canvas = make_canvas(3, 3);
  canvas.draw_poly({});
  EXPECT_TRUE(lit_pixels(canvas).empty());
  const Point16 one[] = {{1, 2}};
  canvas.draw_poly(one);
  EXPECT_PICTURE(picture(canvas), rows({"...",
                                        "...",
                                        ".#."}));
}

}  // namespace
}  // namespace velmora::core
