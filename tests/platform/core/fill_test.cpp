/*
 * Fills polygons and compares the pixels with drawn pictures, with an independent even-odd test,
 * or with a second fill that must come out the same. The rule throughout is that a fill covers the
 * pixel centres inside and the pixels of the outline as line() draws them, and that a visible
 * outline then goes on top. The fixed shapes come first; the sweeps after them draw polygons from
 * seeded generators, so a pass number in a failure leads back to its polygon. Reference outlines
 * are drawn on a canvas of their own, which keeps them apart from the fill being checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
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

// Fill in colour 15 with the outline hidden, so the picture is the fill alone.
void fill_alone(Canvas& canvas, std::span<const Point16> points, int color = 15) {
  // Line style 4 draws no outline, and the fill then shows on the outline's pixels as well. Both
  // settings stay on the canvas after the call.
  canvas.set_line_style(4, 0, 1);
  canvas.set_fill_style(1, color);
  canvas.fill_poly(points);
}

// The outline takes the line colour, by default 15 and shown as #, and replaces the fill on the
// polygon's border.
TEST(FillPoly, SolidOutlineOverTheFill) {
  Canvas canvas = make_canvas(8, 6);
  canvas.set_fill_style(1, 2);
  const Point16 square[] = {{1, 1}, {6, 1}, {6, 4}, {1, 4}};
  canvas.fill_poly(square);
  EXPECT_PICTURE(picture(canvas), rows({"........",
                                        ".######.",
                                        ".#2222#.",
                                        ".#2222#.",
                                        ".######.",
                                        "........"}));
}

// The same square as above with nothing drawn over it: the fill must reach the border pixels
// itself and not rely on the outline to colour them.
TEST(FillPoly, InvisibleOutlineLeavesTheFillCoveringIt) {
  Canvas canvas = make_canvas(8, 6);
  const Point16 square[] = {{1, 1}, {6, 1}, {6, 4}, {1, 4}};
  fill_alone(canvas, square, 2);
  EXPECT_PICTURE(picture(canvas), rows({"........",
                                        ".222222.",
                                        ".222222.",
                                        ".222222.",
                                        ".222222.",
                                        "........"}));
}

TEST(FillPoly, OutlineInTheLineStyleOverTheFill) {
  Canvas canvas = make_canvas(8, 4);
  canvas.set_fill_style(1, 2);
  canvas.set_line_style(1, 0, 1);  // dotted, each side restarting the pattern
  const Point16 box[] = {{0, 0}, {7, 0}, {7, 3}, {0, 3}};
  canvas.fill_poly(box);
  // Every second pixel is lit, counted from the start of each side. The top goes from x = 0 and
  // lights 0, 2, 4 and 6; the right side starts anew at (7, 0), which puts two lit pixels next to
  // each other. The bottom runs leftwards from x = 7 and so lights 7, 5, 3 and 1.
  EXPECT_PICTURE(picture(canvas), rows({"#2#2#2##",
                                        "#2222222",
                                        "2222222#",
                                        "##2#2#2#"}));
}

// There is no inside to fill, so what is left is the outline, in the line colour 9 and not in the
// fill colour 2. Repeating the point must change nothing.
TEST(FillPoly, SolidOutlineOfOnePointIsThatPixelInTheLineColor) {
  const std::vector<std::vector<Point16>> cases = {{{2, 1}}, {{2, 1}, {2, 1}, {2, 1}}};
  for (const auto& points : cases) {
    Canvas canvas = make_canvas(5, 3);
    canvas.set_fill_style(1, 2);
    canvas.settings().color = 9;
    canvas.fill_poly(points);
    EXPECT_PICTURE(picture(canvas), rows({".....",
                                          "..9..",
                                          "....."}))
        << points.size() << " points";
  }
}

struct PolygonCase {
  const char* name;
  std::vector<Point16> points;
  std::string expected;
};

// Found by GoogleTest through the namespace of PolygonCase; it prints the name in place of the
// struct's bytes.
void PrintTo(const PolygonCase& c, std::ostream* out) { *out << c.name; }

class FillPictureTest : public ::testing::TestWithParam<PolygonCase> {};

// The canvas is 11 by 9 and each expected picture has to be drawn at that size. The outline is
// hidden, so every lit pixel comes from the fill.
TEST_P(FillPictureTest, FillsCentresInsideAndItsOutline) {
  const PolygonCase& c = GetParam();
  Canvas canvas = make_canvas(11, 9);
  fill_alone(canvas, c.points);
  EXPECT_PICTURE(picture(canvas), c.expected);
}

// The last argument turns the name of a case into part of its test name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FillPictureTest,
    ::testing::Values(
        PolygonCase{"concave_u",
                    {{1, 1}, {9, 1}, {9, 7}, {7, 7}, {7, 3}, {3, 3}, {3, 7}, {1, 7}},
                    rows({"...........",
                          ".#########.",
                          ".#########.",
                          ".#########.",
                          ".###...###.",
                          ".###...###.",
                          ".###...###.",
                          ".###...###.",
                          "..........."})},
        // Two triangles meeting at (5, 4); the diagonals keep their ties.
        PolygonCase{"self_crossing_bow_tie",
                    {{1, 1}, {9, 7}, {9, 1}, {1, 7}},
                    rows({"...........",
                          ".#.......#.",
                          ".###....##.",
                          ".####.####.",
                          ".#########.",
                          ".####.####.",
                          ".###....##.",
                          ".#.......#.",
                          "..........."})},
        // Going round twice: every centre inside is crossed an even number
        // of times, so only the outline is left.
        PolygonCase{"twice_round",
                    {{1, 1}, {6, 1}, {6, 5}, {1, 5}, {1, 1}, {6, 1}, {6, 5}, {1, 5}},
                    rows({"...........",
                          ".######....",
                          ".#....#....",
                          ".#....#....",
                          ".#....#....",
                          ".######....",
                          "...........",
                          "...........",
                          "..........."})},
        // Overlapping squares drawn as one path: the overlap is outside.
        PolygonCase{"overlap_is_even",
                    {{1, 1}, {6, 1}, {6, 6}, {4, 6}, {4, 3}, {9, 3}, {9, 8}, {4, 8},
                     {4, 6}, {1, 6}},
                    rows({"...........",
                          ".######....",
                          ".######....",
                          ".#########.",
                          ".####.####.",
                          ".####.####.",
                          ".#########.",
                          "....######.",
                          "....######."})},
        // Two edges along row 7 go out past the rest and back: the row
        // reaches as far as they do.
        PolygonCase{"edges_along_a_row_going_out_and_back",
                    {{3, 1}, {7, 7}, {2, 7}, {9, 7}},
                    rows({"...........",
                          "...#.......",
                          "....#......",
                          "....##.....",
                          ".....##....",
                          "......##...",
                          "......###..",
                          "..########.",
                          "..........."})},
        PolygonCase{"no_points", {}, rows({"...........",
                                           "...........",
                                           "...........",
                                           "...........",
                                           "...........",
                                           "...........",
                                           "...........",
                                           "...........",
                                           "..........."})},
        PolygonCase{"one_point", {{3, 2}}, rows({"...........",
                                                 "...........",
                                                 "...#.......",
                                                 "...........",
                                                 "...........",
                                                 "...........",
                                                 "...........",
                                                 "...........",
                                                 "..........."})},
        PolygonCase{"two_points", {{1, 1}, {5, 3}}, rows({"...........",
                                                          ".##........",
                                                          "...##......",
                                                          ".....#.....",
                                                          "...........",
                                                          "...........",
                                                          "...........",
                                                          "...........",
                                                          "..........."})},
        PolygonCase{"collinear", {{0, 1}, {3, 1}, {6, 1}}, rows({"...........",
                                                                 "#######....",
                                                                 "...........",
                                                                 "...........",
                                                                 "...........",
                                                                 "...........",
                                                                 "...........",
                                                                 "...........",
                                                                 "..........."})},
        PolygonCase{"repeated_points_and_closing_point",
                    {{1, 1}, {1, 1}, {4, 1}, {4, 4}, {4, 4}, {1, 4}, {1, 1}},
                    rows({"...........",
                          ".####......",
                          ".####......",
                          ".####......",
                          ".####......",
                          "...........",
                          "...........",
                          "...........",
                          "..........."})},
        PolygonCase{"clipped_on_every_side",
                    {{-30000, 4}, {5, -30000}, {30000, 4}, {5, 30000}},
                    rows({"###########",
                          "###########",
                          "###########",
                          "###########",
                          "###########",
                          "###########",
                          "###########",
                          "###########",
                          "###########"})}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The sides are 65535 long, more than a 16-bit number holds, so differences of corners need a
// wider type. The outline is drawn too but lies far off the page, and the whole page must be the
// fill colour.
TEST(FillPoly, WholeSixteenBitRangeFillsTheScreen) {
  Canvas canvas(*find_mode(9, 2));
  const Point16 everything[] = {{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}};
  canvas.set_fill_style(1, 5);
  canvas.fill_poly(everything);
  for (std::uint8_t pixel : canvas.page(0)) ASSERT_EQ(pixel, 5);
}

TEST(FillPoly, HalfPlaneFromTheSixteenBitCorners) {
  Canvas canvas(*find_mode(9, 2));
  const Point16 below_diagonal[] = {{-32768, -32768}, {32767, 32767}, {-32768, 32767}};
  fill_alone(canvas, below_diagonal);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The long edge passes through every point with x = y. Those pixels belong to the outline
      // and are filled, hence >= and not >.
      ASSERT_EQ(canvas.get_pixel(x, y), y >= x ? 15 : 0) << x << "," << y;
    }
  }
}

// Each polygon stops one pixel short of the page on one side: x = -1, x = 16, y = -1 and y = 16.
// An edge clamped onto the page instead of cut away would light its border.
TEST(FillPoly, OffScreenPolygonsDrawNothing) {
  Canvas canvas = make_canvas(16, 16);
  const std::vector<std::vector<Point16>> away = {
      {{-32768, -32768}, {-1, -32768}, {-1, 32767}},
      {{16, 0}, {32767, 0}, {32767, 15}},
      {{-5, -5}, {20, -5}, {20, -1}, {-5, -1}},
      {{-5, 16}, {20, 16}, {20, 32767}}};
  for (const auto& polygon : away) fill_alone(canvas, polygon);
  EXPECT_TRUE(lit_pixels(canvas).empty());
}

// Uses put_pixel alone, so the background does not depend on the fill under test. On a page that
// is not 0 a fill writing colour 0 can be seen as well.
void paint_all(Canvas& canvas, int color) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) canvas.put_pixel(x, y, color);
  }
}

TEST(FillPoly, UprightRectanglesOfEveryRunLengthCoverExactlyTheirColumns) {
  // Runs of each length class are written with stores of their own; every
  // pixel of the columns, and none beside them, must be set on every row.
  struct Case {
    // Both columns are included, so a run is right - left + 1 pixels: {3, 3} is 1 long, {7, 36} is
    // 30 and {0, 511} is 512. The last three cases reach off the page and are cut at its sides.
    int left, right;
  };
  const Case cases[] = {{3, 3},   {3, 5},   {3, 6},   {3, 10},  {5, 18},  {5, 19},  {5, 20},
                        {7, 36},  {7, 37},  {7, 38},  {9, 54},  {9, 55},  {9, 56},  {1, 63},
                        {1, 64},  {1, 65},  {2, 73},  {0, 511}, {0, 512}, {0, 513}, {4, 600},
                        {-9, 30}, {600, 700}, {-3, 700}};
  constexpr int width = 640, height = 6;
  for (const Case& c : cases) {
    for (const bool closed : {false, true}) {
      Canvas canvas = make_canvas(width, height);
      paint_all(canvas, 1);
      // The corners are given in braces, which refuse to narrow an int to 16 bits without a cast.
      const auto p16 = [](int v) { return static_cast<std::int16_t>(v); };
      std::vector<Point16> corners = {
          {p16(c.left), 1}, {p16(c.right), 1}, {p16(c.right), 4}, {p16(c.left), 4}};
      // The same rectangle with its first corner given again at the end, which must not change a
      // pixel.
      if (closed) corners.push_back(corners.front());
      canvas.set_fill_style(1, 2);
      canvas.settings().color = 2;  // the outline in the fill's colour
      canvas.fill_poly(corners);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // Rows 0 and 5 and the columns on either side must keep the background 1, so a store
          // that writes too far is caught as well as one that stops short.
          const bool inside = y >= 1 && y <= 4 && x >= c.left && x <= c.right;
          ASSERT_EQ(canvas.get_pixel(x, y), inside ? 2 : 1)
              << c.left << ".." << c.right << (closed ? " closed" : "") << " at " << x << ","
              << y;
        }
      }
    }
  }
}

// The highest bit is the leftmost pixel. 0xAA is 10101010 and sets the even columns on even rows;
// 0x55 sets the odd columns on odd rows.
constexpr std::array<std::uint8_t, 8> checkerboard = {0xAA, 0x55, 0xAA, 0x55,
                                                      0xAA, 0x55, 0xAA, 0x55};

// A box filled with its outline hidden, on a page painted in one colour.
struct StyledBox {
  const char* what;
  int width, height, background;
  // A plain function pointer, so the lambdas in the table cannot capture anything. Each works only
  // on the canvas it is given.
  void (*style)(Canvas&);
  std::array<Point16, 4> box;
  std::string expected;
};

// In the second case the pattern goes by page position and not by the box: row 1 uses 0x55, which
// sets odd columns, so the box from x = 3 to 6 reads 2, 0, 2, 0. The clear bits are written as 0
// over the background 3.
TEST(FillPattern, EachStyleFillsABoxAsPictured) {
  const StyledBox cases[] = {
      {"a user pattern covers the interior and the outline", 8, 4, 0,
       [](Canvas& c) { c.set_fill_pattern(checkerboard, 2); },
       {{{0, 0}, {7, 0}, {7, 3}, {0, 3}}},
       rows({"2.2.2.2.",
             ".2.2.2.2",
             "2.2.2.2.",
             ".2.2.2.2"})},
      {"a pattern is anchored to the screen and its zero bits erase", 8, 4, 3,
       [](Canvas& c) { c.set_fill_pattern(checkerboard, 2); },
       {{{3, 1}, {6, 1}, {6, 2}, {3, 2}}},
       rows({"33333333",
             "3332.2.3",
             "333.2.23",
             "33333333"})},
      {"the empty style fills with 0", 5, 4, 3,
       [](Canvas& c) { c.set_fill_style(0, 9); },
       {{{1, 1}, {3, 1}, {3, 2}, {1, 2}}},
       rows({"33333",
             "3...3",
             "3...3",
             "33333"})},
      {"a style out of range in the settings fills solidly", 4, 3, 0,
       [](Canvas& c) {
         // Written straight into the settings because set_fill_style refuses such a number and
         // would leave the earlier style in place.
         c.settings().fill_style = static_cast<FillStyle>(99);
         c.settings().fill_color = 6;
       },
       {{{0, 0}, {3, 0}, {3, 2}, {0, 2}}},
       rows({"6666",
             "6666",
             "6666"})},
  };
  for (const StyledBox& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas = make_canvas(c.width, c.height);
    paint_all(canvas, c.background);
    // Set before the style of the case, which is free to change any setting afterwards.
    canvas.set_line_style(4, 0, 1);
    c.style(canvas);
    canvas.fill_poly(c.box);
    EXPECT_EQ(picture(canvas), c.expected);
  }
}

TEST(FillPattern, BuiltInPatternsAreDistinctMixesOfSetAndClearPixels) {
  std::set<std::string> seen;
  // Eight by eight pixels hold a pattern exactly once, so two styles with different patterns give
  // different pictures.
  const Point16 cell[] = {{0, 0}, {7, 0}, {7, 7}, {0, 7}};
  // The styles from 2 to 11 are the ten built-in patterns; 0 is the empty fill, 1 the solid one
  // and 12 the user pattern.
  for (int style = 2; style <= 11; ++style) {
    Canvas canvas = make_canvas(8, 8);
    canvas.set_line_style(4, 0, 1);
    ASSERT_TRUE(canvas.set_fill_style(style, 15));
    canvas.fill_poly(cell);
    const auto lit = lit_pixels(canvas).size();
    // Of the 64 pixels some but not all must be lit, so none of these styles may look like the
    // empty or the solid fill.
    EXPECT_GT(lit, 0u) << style;
    EXPECT_LT(lit, 64u) << style;
    seen.insert(picture(canvas));
  }
  // Equal pictures fall together in the set, so ten entries mean that no two styles look alike.
  EXPECT_EQ(seen.size(), 10u);
}

// Even-odd test of a pixel centre, for points off the outline.
bool inside(const std::vector<Point16>& polygon, int px, int py) {
  // Follows a ray from the point to the right and flips at each edge it crosses; an odd count
  // means inside.
  bool odd = false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point16 a = polygon[i];
    const Point16 b = polygon[(i + 1) % polygon.size()];
    // An edge counts only when exactly one of its ends lies below the row. Horizontal edges
    // therefore drop out, and a corner where the path passes on downwards counts for one of its
    // two edges, not for both.
    if ((a.y > py) == (b.y > py)) continue;
    // Does the edge cross the row to the right of px?
    const std::int64_t lhs = static_cast<std::int64_t>(px - a.x) * (b.y - a.y);
    // 64 bits are needed: with a.x = -32768, px = 47 and an edge 65535 rows high the other product
    // is 32815 * 65535 = 2150531025, past the end of a signed 32-bit number.
    const std::int64_t rhs = static_cast<std::int64_t>(py - a.y) * (b.x - a.x);
    // The comparison of px with the crossing, multiplied by b.y - a.y to stay in whole numbers;
    // for an edge going up that factor is negative, which turns the sign round. For the edge (4,
    // 0) to (4, 4) and the point (2, 1), lhs is -2 * 4 = -8 and rhs is 0, so the crossing lies to
    // the right and odd flips.
    if (b.y > a.y ? lhs < rhs : lhs > rhs) odd = !odd;
  }
  return odd;
}

// Three to eight corners in any order, so sides may cross and corners may coincide. low and high
// bound both coordinates and must fit in 16 bits.
std::vector<Point16> random_polygon(std::mt19937& random, int low, int high) {
  std::uniform_int_distribution<int> count(3, 8);
  std::uniform_int_distribution<int> coordinate(low, high);
  std::vector<Point16> polygon(static_cast<std::size_t>(count(random)));
  for (Point16& p : polygon) {
    // Values in braces are evaluated from left to right, so x is drawn before y with every
    // compiler.
    p = Point16{static_cast<std::int16_t>(coordinate(random)),
                static_cast<std::int16_t>(coordinate(random))};
  }
  return polygon;
}

// The outline as line() draws it, in its default colour.
void draw_outline(Canvas& outline, const std::vector<Point16>& polygon) {
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point16 a = polygon[i];
    // The remainder leads from the last corner back to the first, which closes the outline. An
    // empty polygon never enters the loop.
    const Point16 b = polygon[(i + 1) % polygon.size()];
    outline.line(a.x, a.y, b.x, b.y);
  }
}

// The fill with its outline hidden sets exactly the pixels inside and on the
// outline, or the first pixel that differs is named.
::testing::AssertionResult fills_inside_and_outline(const std::vector<Point16>& polygon, int width,
                                                    int height) {
  // Gives back a result instead of asserting, so that the caller's ASSERT_TRUE stops the test and
  // can add the pass number to the message.
  Canvas fill = make_canvas(width, height);
  // The fill uses colour 2 and the reference outline its default 15, on separate canvases, so
  // neither can hide a fault of the other.
  fill_alone(fill, polygon, 2);
  Canvas outline = make_canvas(width, height);
  draw_outline(outline, polygon);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // inside() decides only for points off the outline, so the outline has to be asked as well.
      const bool expected = outline.get_pixel(x, y) != 0 || inside(polygon, x, y);
      if (fill.get_pixel(x, y) != (expected ? 2 : 0)) {
        return ::testing::AssertionFailure() << "at " << x << "," << y << " it is "
                                             << fill.get_pixel(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Like random_polygon, but with separate ranges for x and y and with the caller's distributions.
// They come by reference because drawing from a distribution changes it.
std::vector<Point16> random_points(std::mt19937& random, std::uniform_int_distribution<int>& count,
                                   std::uniform_int_distribution<int>& xs,
                                   std::uniform_int_distribution<int>& ys) {
  std::vector<Point16> polygon(static_cast<std::size_t>(count(random)));
  for (Point16& p : polygon) {
    p = {static_cast<std::int16_t>(xs(random)), static_cast<std::int16_t>(ys(random))};
  }
  return polygon;
}

TEST(FillSweep, RandomPolygonsFillTheirInsideAndExactlyTheirOutline) {
  std::mt19937 random(2024);
  constexpr int size = 24;
  for (int pass = 0; pass < 1500; ++pass) {
    // Corners lie up to 6 pixels beyond the page on each side, so many of the polygons are
    // clipped.
    const auto polygon = random_polygon(random, -6, size + 6);
    Canvas fill = make_canvas(size, size);
    fill_alone(fill, polygon, 2);
    Canvas outline = make_canvas(size, size);
    draw_outline(outline, polygon);
    // The same polygon with the outline left visible. Each pixel then has one of three values: 15
    // on the outline, 2 inside and 0 elsewhere.
    Canvas both = make_canvas(size, size);
    both.set_fill_style(1, 2);
    both.fill_poly(polygon);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const bool on_outline = outline.get_pixel(x, y) != 0;
        const bool expected = on_outline || inside(polygon, x, y);
        // Any pixel the fill sets beyond the outline, or leaves out on it, fails here, so the
        // outline is matched exactly and not merely covered.
        ASSERT_EQ(fill.get_pixel(x, y), expected ? 2 : 0)
            << "pass " << pass << " at " << x << "," << y;
        ASSERT_EQ(both.get_pixel(x, y), on_outline ? 15 : (expected ? 2 : 0))
            << "pass " << pass << " at " << x << "," << y;
      }
    }
  }
}

TEST(FillSweep, LargeSelfCrossingPolygonsFillTheirInsideAndExactlyTheirOutline) {
  // Long edges keep many crossings on each row for many rows: their order
  // must stay exact all the way down.
  std::mt19937 random(9001);
  constexpr int width = 64, height = 48;
  // The ranges reach 24 pixels past each side of the page, so many edges enter it part of the way
  // along and do not start on it.
  std::uniform_int_distribution<int> count(5, 14), xs(-24, width + 24), ys(-24, height + 24);
  for (int pass = 0; pass < 600; ++pass) {
    ASSERT_TRUE(fills_inside_and_outline(random_points(random, count, xs, ys), width, height))
        << "pass " << pass;
  }
}

TEST(FillSweep, EdgesSixteenBitsLongStayExactDownATallPage) {
  // Edges as long as 16-bit corners allow, steep and shallow, stepped down
  // a thousand rows from where they cross the page's top: no row may drift
  // from the inside test or from the line the outline is drawn as.
  struct Family {
    // Inclusive bounds for the corners. The full 16-bit range in y gives steep edges, in x shallow
    // ones, and the last family has both.
    int x_low, x_high, y_low, y_high;
  };
  const Family families[] = {
      {-60, 110, -32768, 32767},   // steep, up to 65535 rows high
      {-32768, 32767, -700, 1700},  // shallow, runs up to 65535 wide
      {-32768, 32767, -32768, 32767},
  };
  // One generator serves all families in turn, so adding a family or changing the number of passes
  // shifts the polygons of those that follow.
  std::mt19937 random(77);
  constexpr int width = 48, height = 1024;
  for (const Family& family : families) {
    std::uniform_int_distribution<int> count(3, 8), xs(family.x_low, family.x_high),
        ys(family.y_low, family.y_high);
    for (int pass = 0; pass < 60; ++pass) {
      ASSERT_TRUE(fills_inside_and_outline(random_points(random, count, xs, ys), width, height))
          << "family " << (&family - families) << " pass " << pass;
    }
  }
}

TEST(FillSweep, UprightRectanglesMatchTheGeneralFill) {
  // Repeating the first corner turns a rectangle into a general polygon
  // with the same pixels; the two must agree in every style.
  std::mt19937 random(4242);
  std::uniform_int_distribution<int> coordinate(-8, 30);
  std::uniform_int_distribution<int> fill_style(0, 12);
  std::uniform_int_distribution<int> line_style(0, 4);
  std::uniform_int_distribution<unsigned> bits(0, 0xFFFF);
  std::uniform_int_distribution<int> color(0, 15);
  for (int pass = 0; pass < 3000; ++pass) {
    const auto p16 = [](int v) { return static_cast<std::int16_t>(v); };
    // Left and right are not put in order, nor are top and bottom. Mirrored rectangles and those
    // one pixel wide or high are therefore among the cases.
    const std::int16_t left = p16(coordinate(random)), right = p16(coordinate(random));
    const std::int16_t top = p16(coordinate(random)), bottom = p16(coordinate(random));
    std::vector<Point16> corners = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // Odd passes go round the other way, and every third pass also closes the path with its first
    // corner. Together these give the four ways of writing a rectangle that the fill has to treat
    // alike.
    if (pass % 2 == 1) corners = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
    if (pass % 3 == 0) corners.push_back(corners[0]);
    std::vector<Point16> general = corners;
    // The repeat goes in front: the extra side has no length and adds no pixel, but the corners no
    // longer have the plain form of a rectangle.
    general.insert(general.begin(), corners[0]);

    Canvas fast = make_canvas(24, 20);
    Canvas reference = make_canvas(24, 20);
    const int style = fill_style(random), line = line_style(random), fill_color = color(random);
    const unsigned pattern = bits(random);
    // Every fourth pass has a thick outline, and every fifth below has the line in the fill's
    // colour, so outlines that differ from the fill and outlines that blend into it are both
    // compared.
    const int thickness = pass % 4 == 0 ? 3 : 1;
    const int line_color = pass % 5 == 0 ? fill_color : color(random);
    const std::array<std::uint8_t, 8> user = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x55};
    for (Canvas* canvas : {&fast, &reference}) {
      canvas->set_fill_pattern(user, fill_color);
      // Has to follow set_fill_pattern, which also selects the user pattern. In the other order
      // every pass would fill with that pattern, whatever style was drawn. Style 12 still uses the
      // pattern set before.
      canvas->set_fill_style(style, fill_color);
      canvas->set_line_style(line, pattern, thickness);
      canvas->settings().color = line_color;
    }
    fast.fill_poly(corners);
    reference.fill_poly(general);
    ASSERT_PICTURE(picture(fast), picture(reference))
        << "pass " << pass << ": " << left << "," << top << " - " << right << "," << bottom
        << " fill " << style << " line " << line << " pattern " << pattern;
  }
}

TEST(FillSweep, FourTrianglesMeetingInsideARectangleCoverItWithoutGaps) {
  std::mt19937 random(77);
  constexpr int width = 64, height = 48;
  for (int pass = 0; pass < 1000; ++pass) {
    std::uniform_int_distribution<int> xs(0, width - 1), ys(0, height - 1);
    int left = xs(random), right = xs(random), top = ys(random), bottom = ys(random);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The centre must lie strictly inside. With left 5 and right 6 the range below would run from
    // 6 to 5, which uniform_int_distribution does not allow.
    if (right - left < 2 || bottom - top < 2) continue;
    const int px = std::uniform_int_distribution<int>(left + 1, right - 1)(random);
    const int py = std::uniform_int_distribution<int>(top + 1, bottom - 1)(random);
    const auto p16 = [](int x, int y) {
      return Point16{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    };
    const Point16 corners[] = {p16(left, top), p16(right, top), p16(right, bottom),
                               p16(left, bottom)};
    const Point16 centre = p16(px, py);
    Canvas canvas = make_canvas(width, height);
    for (int side = 0; side < 4; ++side) {
      // Neighbouring triangles share the side from a corner to the centre. As a fill includes its
      // outline, both cover that side and the later one gives it its colour.
      const Point16 triangle[] = {corners[side], corners[(side + 1) % 4], centre};
      // Colours 1 to 4, none of them 0, so a pixel that is still 0 was reached by no triangle.
      fill_alone(canvas, triangle, side + 1);
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool in_rectangle = x >= left && x <= right && y >= top && y <= bottom;
        // Checks both ways: no gap between the triangles, and nothing lit outside the rectangle.
        ASSERT_EQ(canvas.get_pixel(x, y) != 0, in_rectangle)
            << "pass " << pass << " at " << x << "," << y << " rectangle " << left << "," << top
            << "-" << right << "," << bottom << " centre " << px << "," << py;
      }
    }
  }
}

// Convex polygons: corners on an ellipse in angle order.
std::vector<Point16> random_convex(std::mt19937& random, int width, int height) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The centre may lie up to 8 pixels off the page and the radii may be as large as the page, so
  // polygons are cut at its sides. The coordinates still stay far within 16 bits.
  const double cx = -8 + unit(random) * (width + 16), cy = -8 + unit(random) * (height + 16);
  const double rx = 1 + unit(random) * width, ry = 1 + unit(random) * height;
  const int corners = std::uniform_int_distribution<int>(3, 9)(random);
  std::vector<double> angles(static_cast<std::size_t>(corners));
  for (double& a : angles) a = unit(random) * 6.283185307179586;
  // Sorting makes the corners follow one another round the ellipse. In the order drawn the sides
  // would cross and the polygon would not be convex.
  std::sort(angles.begin(), angles.end());
  std::vector<Point16> polygon;
  for (double a : angles) {
    polygon.push_back({static_cast<std::int16_t>(std::lround(cx + rx * std::cos(a))),
                       static_cast<std::int16_t>(std::lround(cy + ry * std::sin(a)))});
  }
  return polygon;
}

// Quads a few pixels off upright: nearly vertical and nearly horizontal sides.
std::vector<Point16> random_skewed_quad(std::mt19937& random, int width, int height) {
  std::uniform_int_distribution<int> xs(-6, width + 5), ys(-6, height + 5), lean(-3, 3);
  int left = xs(random), right = xs(random), top = ys(random), bottom = ys(random);
  // Puts the corners in order, so that the loop below goes round from the top left before any of
  // them is moved.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const auto p16 = [](int x, int y) {
    return Point16{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  };
  std::vector<Point16> quad;
  for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}}) {
    // Drawn in a statement of its own because the order in which function arguments are evaluated
    // is not fixed. With both draws in the call, x and y could trade their values between
    // compilers.
    const int lean_x = lean(random);
    quad.push_back(p16(x + lean_x, y + lean(random)));
  }
  return quad;
}

struct StyleCase {
  int fill_style, fill_color, line_style, line_color, thickness;
  unsigned pattern;
};

TEST(FillSweep, ConvexAndSkewedPolygonsMatchTheGeneralWayAndTheReference) {
  // Three times round the same path has the pixels of once round (an odd
  // count of crossings, the same outline), but every row then crosses six
  // edges: the general way with sorted crossings.
  std::mt19937 random(31337);
  constexpr int width = 64, height = 48;
  const StyleCase styles[] = {
      {1, 2, 4, 0, 1, 0x0000},   // the programs' fills: outline hidden
      {1, 2, 0, 2, 1, 0xFFFF},   // solid outline in the fill's colour
      {1, 2, 0, 9, 1, 0xFFFF},   // solid outline in another colour
      {12, 3, 3, 7, 1, 0xF8F8},  // user pattern under a dashed outline
      {9, 4, 0, 5, 3, 0xFFFF},   // built-in pattern under a thick outline
      {0, 6, 4, 0, 1, 0x0000},   // empty fill: colour 0
  };
  const std::array<std::uint8_t, 8> user = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x55};
  for (int pass = 0; pass < 3000; ++pass) {
    const auto polygon = pass % 2 == 0 ? random_convex(random, width, height)
                                       : random_skewed_quad(random, width, height);
    // The styles are taken in turn, so pass 7 uses the second row of the table.
    const StyleCase& style = styles[static_cast<std::size_t>(pass) % std::size(styles)];
    // Each copy closes itself: the side from its last corner to the first of the next copy is the
    // polygon's own closing side. Three rounds turn k crossings into 3k, which is odd just when k
    // is. Two rounds would make every count even and empty the inside, as the twice_round shape
    // shows.
    std::vector<Point16> thrice;
    for (int round = 0; round < 3; ++round) {
      thrice.insert(thrice.end(), polygon.begin(), polygon.end());
    }

    Canvas fast = make_canvas(width, height);
    Canvas general = make_canvas(width, height);
    for (Canvas* canvas : {&fast, &general}) {
      paint_all(*canvas, 1);  // colour 0 from the fill must show
      canvas->set_fill_pattern(user, style.fill_color);
      // The style comes after the pattern, since setting a pattern selects it.
      canvas->set_fill_style(style.fill_style, style.fill_color);
      canvas->set_line_style(style.line_style, style.pattern, style.thickness);
      canvas->settings().color = style.line_color;
    }
    fast.fill_poly(polygon);
    general.fill_poly(thrice);
    ASSERT_PICTURE(picture(fast), picture(general)) << "pass " << pass;

    // The reference knows only a solid fill with its outline hidden, so the other styles end with
    // the comparison above. The first row of the table goes on, which is 500 of the 3000 passes.
    if (style.fill_style != 1 || style.line_style != 4) continue;
    Canvas outline = make_canvas(width, height);
    draw_outline(outline, polygon);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool expected = outline.get_pixel(x, y) != 0 || inside(polygon, x, y);
        // Outside the polygon the page must still have the 1 it was painted with, not 0.
        ASSERT_EQ(fast.get_pixel(x, y), expected ? 2 : 1)
            << "pass " << pass << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace velmora::core
