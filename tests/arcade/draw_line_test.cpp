/*
 * Draws lines with Draw_Line and checks which pixels come out, and in which order. Some tests
 * record the pixels through an overridden Plot, so they can judge coordinates far off the screen;
 * others draw on a plain display and read the lit pixels back. A table of worked lines fixes the
 * exact sequences, and expect_sound_line then applies the general rules to many more lines. The
 * later tests build on those rules: a line can be erased from its other end, and the recorded
 * pixels predict the lit ones. The fixture's reset runs before each test, ahead of any display.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <velmora/graphics.h>
#include <velmora/testing.h>

#include <displays/displays.h>
#include "velmora/test_support/screen.h"

namespace {

using velmora::test_support::lit_points;

struct Pixel {
  int x, y;
  // Lets EXPECT_EQ compare whole Pixels vectors, element by element, so a right set of pixels in
  // the wrong order still fails.
  friend bool operator==(const Pixel&, const Pixel&) = default;
};
using Pixels = std::vector<Pixel>;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Pixel's namespace;
// failures then show coordinates instead of raw bytes.
void PrintTo(const Pixel& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

// A raster display whose Plot only records, in order.
class PlotRecorder : public Raster_Display {
 public:
  PlotRecorder() : Raster_Display("lines", 0, 0) {}
  void Plot(int x, int y, int) override { plotted.push_back({x, y}); }
  Pixels line(int x1, int y1, int x2, int y2) {
    // Without this the pixels of the previous line would lead the next result.
    plotted.clear();
    Draw_Line(x1, y1, x2, y2, 15);
    // Returned by value, so a caller can hold one line while it records another.
    return plotted;
  }
  Pixels plotted;
};

class DrawLine : public ::testing::Test {
 protected:
  void SetUp() override { velmora::testing::reset({}); }
};

struct LineCase {
  Pixel from, to;
  Pixels expected;
};

TEST_F(DrawLine, PlotsThePixelsOfEachDirectionInOrder) {
  // Halfway example: (0,0) to (4,1) has y = 0.5 at x = 2, and the end with the smaller x has y =
  // 0, so the pixel is (2,0). From (0,0) to (-4,1) the same height comes at x = -2, but now the
  // smaller x belongs to (-4,1), so the pixel is (-2,1).
  const LineCase cases[] = {
      // the examples
      {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {{4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
      {{0, 0}, {-4, 1}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 1}}},
      {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},
      {{5, 5}, {5, 5}, {{5, 5}}},
      // the eight octants without halfway points
      {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {{0, 0}, {-2, 5}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}, {-2, 5}}},
      {{0, 0}, {-5, 2}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}, {-5, 2}}},
      {{0, 0}, {-5, -2}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}}},
      {{0, 0}, {-2, -5}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}}},
      {{0, 0}, {2, -5}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
      {{0, 0}, {5, -2}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}},
      // halfway points go to the side of the end with the smaller x
      {{0, 0}, {4, -1}, {{0, 0}, {1, 0}, {2, 0}, {3, -1}, {4, -1}}},
      {{0, 0}, {-4, -1}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -1}}},
      {{0, 0}, {-1, 4}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-1, 4}}},
      {{0, 0}, {1, -4}, {{0, 0}, {0, -1}, {0, -2}, {1, -3}, {1, -4}}},
      {{0, 0}, {-1, -4}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-1, -4}}},
      // along the axes and the diagonals
      {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {{0, 0}, {-3, 0}, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
      {{0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {{0, 0}, {0, -3}, {{0, 0}, {0, -1}, {0, -2}, {0, -3}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{0, 0}, {-3, 3}, {{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}}},
      {{0, 0}, {-3, -3}, {{0, 0}, {-1, -1}, {-2, -2}, {-3, -3}}},
      {{0, 0}, {3, -3}, {{0, 0}, {1, -1}, {2, -2}, {3, -3}}},
  };
  PlotRecorder display;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.from.x << "," << c.from.y << ") to ("
                                      << c.to.x << "," << c.to.y << ")");
    EXPECT_EQ(display.line(c.from.x, c.from.y, c.to.x, c.to.y), c.expected);
  }
}

// Checks every property a line must have: one pixel per step of the major
// coordinate from the first end to the second, the nearest minor coordinate
// (halfway: the side of the end with the smaller x), and the same pixels in
// reverse order when drawn from the other end.
void expect_sound_line(PlotRecorder& display, Pixel a, Pixel b) {
  SCOPED_TRACE(::testing::Message() << "(" << a.x << "," << a.y << ") to (" << b.x << ","
                                    << b.y << ")");
  const Pixels forward = display.line(a.x, a.y, b.x, b.y);
  const Pixels backward = display.line(b.x, b.y, a.x, a.y);
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  const bool x_major = std::abs(dx) >= std::abs(dy);
  const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
  // Checked before the indexing below: a line of n major steps has n + 1 pixels, and a single
  // point has one.
  ASSERT_EQ(forward.size(), static_cast<std::size_t>(steps + 1));
  ASSERT_EQ(Pixels(backward.rbegin(), backward.rend()), forward);
  ASSERT_EQ(forward.front(), a);
  ASSERT_EQ(forward.back(), b);

  // With equal x either end would do: the line is vertical, its exact minor offset is 0
  // throughout, and no halfway point arises.
  const Pixel left = a.x <= b.x ? a : b;
  for (std::size_t i = 0; i < forward.size(); ++i) {
    const Pixel p = forward[i];
    // Major and minor offsets from a, and the line's run and rise.
    const std::int64_t major = x_major ? p.x - a.x : p.y - a.y;
    const std::int64_t minor = x_major ? p.y - a.y : p.x - a.x;
    const std::int64_t left_minor = x_major ? left.y - a.y : left.x - a.x;
    const std::int64_t run = x_major ? dx : dy;
    const std::int64_t rise = x_major ? dy : dx;
    const std::int64_t sign = steps == 0 ? 0 : (run > 0 ? 1 : -1);
    // Pixel i lies exactly i major steps from a towards b, so none is skipped or repeated.
    ASSERT_EQ(major, sign * static_cast<std::int64_t>(i));
    // Only a single point has run 0; there the halfway test below would compare 0 with 0 and then
    // fail.
    if (run == 0) continue;
    // (minor - exact) * run, and the same for the left end's minor coordinate.
    const std::int64_t off = minor * run - major * rise;
    const std::int64_t left_off = left_minor * run - major * rise;
    // Whole-number form of |minor - exact| <= 1/2, free of rounding.
    ASSERT_LE(2 * std::abs(off), std::abs(run)) << "pixel " << i << " is not the nearest";
    if (2 * std::abs(off) == std::abs(run)) {
      // The product is positive when the pixel and the left end lie on the same side of the exact
      // line. For (0,0) to (-4,1) at i = 2, off = 1 * -4 - (-2 * 1) = -2 and left_off = -2, giving
      // 4; the pixel (-2,0) would give 2 * -2 = -4.
      ASSERT_GT(off * left_off, 0) << "halfway pixel " << i << " on the wrong side";
    }
  }
}

TEST_F(DrawLine, EveryShortLineIsSound) {
  PlotRecorder display;
  for (int dx = -12; dx <= 12; ++dx) {
    // All 625 offsets, the single point included; starting at (3,-2) makes lines cross both axes.
    for (int dy = -12; dy <= 12; ++dy) expect_sound_line(display, {3, -2}, {3 + dx, -2 + dy});
  }
}

TEST_F(DrawLine, RandomLinesAreSound) {
  PlotRecorder display;
  std::mt19937 random(20240611);
  // Reaches past a 640 by 480 screen on every side, which the recorder allows because nothing is
  // drawn.
  std::uniform_int_distribution<int> coordinate(-700, 700);
  for (int i = 0; i < 3000; ++i) {
    const Pixel a{coordinate(random), coordinate(random)};
    const Pixel b{coordinate(random), coordinate(random)};
    expect_sound_line(display, a, b);
    // A failed ASSERT leaves only the helper, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}

// Whether any pixel of the box spanned by the two points is lit.
bool any_lit(Pixel a, Pixel b) {
  // Both ends count, and min and max make the order of the points irrelevant.
  for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) {
    for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) {
      if (getpixel(x, y) != 0) return true;
    }
  }
  return false;
}

TEST_F(DrawLine, DrawingFromTheOtherEndInColorZeroErases) {
  Raster_Display display("erase", 0, 0);
  const Pixel table[][2] = {
      {{10, 10}, {200, 37}}, {{300, 400}, {12, 399}}, {{50, 5}, {51, 470}},
      {{639, 0}, {0, 479}},  {{320, 240}, {320, 240}}, {{100, 100}, {60, 140}},
      {{7, 300}, {630, 301}}, {{400, 20}, {380, 460}},
  };
  for (const auto& line : table) {
    display.Draw_Line(line[0].x, line[0].y, line[1].x, line[1].y, 14);
    // Keeps the erase check below from passing merely because nothing was drawn.
    EXPECT_TRUE(any_lit(line[0], line[1]));
    display.Draw_Line(line[1].x, line[1].y, line[0].x, line[0].y, 0);
    EXPECT_FALSE(any_lit(line[0], line[1]));
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, 639), y(0, 479), short_reach(-30, 30);
  for (int i = 0; i < 2000; ++i) {
    const Pixel a{x(random), y(random)};
    // Even rounds span the screen; odd rounds stay within 30 pixels of a, and may end off the
    // screen.
    const Pixel b = i % 2 == 0 ? Pixel{x(random), y(random)}
                               : Pixel{a.x + short_reach(random), a.y + short_reach(random)};
    // Colours run from 1 to 15 and never reach 0, which would draw nothing visible.
    display.Draw_Line(a.x, a.y, b.x, b.y, 1 + i % 15);
    display.Draw_Line(b.x, b.y, a.x, a.y, 0);
    ASSERT_FALSE(any_lit(a, b)) << "(" << a.x << "," << a.y << ") to (" << b.x << "," << b.y
                                << ")";
  }
  // any_lit looks only inside each line's box; this also finds pixels left elsewhere on the page.
  for (std::uint8_t pixel : velmora::testing::page_pixels(0)) ASSERT_EQ(pixel, 0);
}

// A plain display puts its pixels on the screen itself; what it lights must
// be what its Plot would be handed, of every slope, also across the edges.
TEST_F(DrawLine, APlainDisplayLightsWhatItsPlotWouldBeHanded) {
  PlotRecorder recorder;
  Raster_Display display("plain", 0, 0);
  std::mt19937 random(5);
  std::uniform_int_distribution<int> x(-40, 679), y(-40, 519), reach(-90, 90);
  for (int i = 0; i < 1500; ++i) {
    const Pixel a{x(random), y(random)};
    const Pixel b{a.x + reach(random), a.y + reach(random)};
    // A set, because the screen keeps neither the order of plotting nor repeats. It is empty for a
    // line wholly off the screen, and then nothing may be lit.
    std::set<std::pair<int, int>> expected;
    for (const Pixel& p : recorder.line(a.x, a.y, b.x, b.y)) {
      if (p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 480) expected.insert({p.x, p.y});
    }
    // Leaves only the coming line to be compared.
    display.Clear();
    display.Draw_Line(a.x, a.y, b.x, b.y, 1 + i % 15);
    ASSERT_EQ(lit_points(), expected) << "(" << a.x << "," << a.y << ") to (" << b.x << ","
                                      << b.y << ")";
  }
}

TEST_F(DrawLine, GoesToTheScreenThroughPutpixel) {
  Raster_Display display("screen", 0, 0);
  // This is the table's (0,0) to (4,1) moved by (2,1): three pixels in row 1, then two in row 2.
  display.Draw_Line(2, 1, 6, 2, 9);
  const char* const expected[] = {
      "........",
      "..999...",
      ".....99.",
      "........",
  };
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int want = expected[y][x] == '.' ? 0 : expected[y][x] - '0';
      EXPECT_EQ(static_cast<int>(getpixel(x, y)), want) << x << "," << y;
    }
  }
}

}  // namespace
