/*
 * Checks tiles as bare data, for facing and moving, and then as drawn on a headless screen. The
 * screen fixture opens the tile screen before each test, and the tests read back what DrawTile
 * left there: the pixels of the active page, the points of the last polygon and the fill settings.
 * Expected positions are counted from the centre (319, 174).
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include <common/startup.h>
#include <tiles/tiles.h>
#include "velmora/graphics.h"
#include "velmora/test_support/screen.h"
#include "velmora/testing.h"

namespace {

struct Corner {
  double x, y, z;
};

// The weight 1 comes from SetPoint; Tile{} alone would leave it 0, and dividing by that is a
// run-time error.
Tile MakeTile(std::int16_t color, std::array<Corner, 4> corners) {
  Tile t{};
  t.color = color;
  for (int i = 0; i < 4; ++i) SetPoint(t.corners[i], corners[i].x, corners[i].y, corners[i].z);
  return t;
}

struct FacingCase {
  const char* name;
  std::array<Corner, 4> corners;
  bool faces_away;
};

class TileFacesAwayTest : public ::testing::TestWithParam<FacingCase> {};

TEST_P(TileFacesAwayTest, DrawsOnlyClockwiseCornersOnTheScreen) {
  const FacingCase& c = GetParam();
  // The sign comes from the edges 1-2 and 2-3. For the clockwise square they are a = (-10, 0) and
  // b = (0, -10), so b.x * a.y - a.x * b.y = -100 and the tile is drawn; the reverse order gives
  // +100. In collinear_once_projected, corner 2 moves from (10, 10) to (20, 20), onto the line
  // through (30, 40) and (10, 0).
  EXPECT_EQ(TileFacesAway(MakeTile(1, c.corners)), c.faces_away);
}

// Screen y grows downward: right, then down, is clockwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileFacesAwayTest,
    ::testing::Values(
        FacingCase{"clockwise", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}}, false},
        FacingCase{"counter_clockwise", {{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}}, true},
        FacingCase{"collinear", {{{0, 0, 0}, {5, 5, 0}, {10, 10, 0}, {0, 10, 0}}}, true},
        FacingCase{"clockwise_near_the_eye", {{{0, 0, -150}, {10, 0, -150}, {10, 10, -150}, {0, 10, -150}}},
                   false},
        // Clockwise as stored; the projection of corner 2 puts all three on one line.
        FacingCase{"collinear_once_projected", {{{30, 40, 0}, {10, 10, -150}, {10, 0, 0}, {0, 0, 0}}}, true},
        // Corner 4 is ignored, even where it makes the outline cross itself.
        FacingCase{"corner_4_ignored", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, -30, 0}}}, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The tile screen on the headless VGA: mode 1 is 640 x 350, centre (319, 174).
class TileScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    velmora::testing::reset();
    // Must come before OpenTileScreen, which has initgraph detect a driver.
    RegisterDrivers();
    OpenTileScreen();
  }

  // Rows of the active page from (x, y), w by h: '.' for colour 0, else the
  // colour as a hex digit.
  static std::vector<std::string> Picture(int x, int y, int w, int h) {
    const auto pixels = velmora::testing::page_pixels(velmora::testing::active_page());
    // getmaxx is the last column, not the count. The rectangle must lie inside the page: a column
    // past the right edge would read from the next row.
    const int width = getmaxx() + 1;
    std::vector<std::string> rows;
    for (int row = y; row < y + h; ++row) {
      std::string line;
      for (int col = x; col < x + w; ++col) {
        const int c = pixels[static_cast<std::size_t>(row * width + col)];
        line += c == 0 ? '.' : "0123456789abcdef"[c];
      }
      rows.push_back(line);
    }
    return rows;
  }

  // Counts the whole page, so it also catches pixels outside the window given to Picture.
  static int LitPixels() { return velmora::test_support::lit_count(velmora::testing::active_page()); }

  static std::vector<std::int16_t> LastPolygon() {
    // Points are a flat x, y, x, y list in corner order; the result is empty when no polygon was
    // drawn.
    const auto& calls = velmora::testing::poly_calls();
    return calls.empty() ? std::vector<std::int16_t>{} : calls.back().points;
  }
};

TEST_F(TileScreenTest, OpensModeOneWithInvisibleOutlines) {
  EXPECT_EQ(getgraphmode(), 1);
  EXPECT_EQ(CentreX, 319);
  EXPECT_EQ(CentreY, 174);
  const auto line = velmora::testing::line_settings();
  EXPECT_EQ(line.style, USERBIT_LINE);
  EXPECT_EQ(line.pattern, 0u);
  EXPECT_EQ(line.thickness, NORM_WIDTH);
}

TEST_F(TileScreenTest, DrawsATileAtDepthZeroAtItsOwnOffsetsOnlyAsItsFill) {
  DrawTile(MakeTile(4, {{{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}}}));
  // The library's outline would be in colour 15; none of it shows.
  const std::vector<std::string> expected = {
      "......",
      ".4444.",
      ".4444.",
      ".4444.",
      "......",
  };
  // The window starts one pixel up and left of the centre, which leaves an empty border. Both end
  // columns and end rows are filled, so offsets 0..3 by 0..2 give 4 * 3 = 12 pixels.
  EXPECT_EQ(Picture(318, 173, 6, 5), expected);
  EXPECT_EQ(LitPixels(), 12);
  EXPECT_EQ(LastPolygon(), (std::vector<std::int16_t>{319, 174, 322, 174, 322, 176, 319, 176}));
  const auto fill = velmora::testing::fill_settings();
  EXPECT_EQ(fill.pattern, SOLID_FILL);
  EXPECT_EQ(fill.color, 4);
}

struct RoundingCase {
  const char* name;
  double half;   // the tile is the square from -half to +half
  double z;
  int offset;    // its screen corners lie this far from the centre
};

// Uses WithParamInterface because TileScreenTest already derives from Test; TestWithParam would
// bring in a second Test base.
class TileRoundingTest : public TileScreenTest, public ::testing::WithParamInterface<RoundingCase> {};

TEST_P(TileRoundingTest, RoundsEachProjectedCoordinateHalvesAwayFromZero) {
  const RoundingCase& c = GetParam();
  const double h = c.half;
  // The corners lie on both sides of the centre, so one case checks both signs: 2.5 must go to 3
  // and -2.5 to -3. Rounding has to precede the centre offset, since 319 - 2.5 = 316.5 would round
  // to 317 instead of 316. At z = 300 the weight is 2, so 5 becomes 2.5 and then 3.
  DrawTile(MakeTile(2, {{{-h, -h, c.z}, {h, -h, c.z}, {h, h, c.z}, {-h, h, c.z}}}));
  const auto lo_x = static_cast<std::int16_t>(319 - c.offset), hi_x = static_cast<std::int16_t>(319 + c.offset);
  const auto lo_y = static_cast<std::int16_t>(174 - c.offset), hi_y = static_cast<std::int16_t>(174 + c.offset);
  EXPECT_EQ(LastPolygon(), (std::vector<std::int16_t>{lo_x, lo_y, hi_x, lo_y, hi_x, hi_y, lo_x, hi_y}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TileRoundingTest,
                         ::testing::Values(RoundingCase{"half_up", 2.5, 0, 3},
                                           RoundingCase{"just_below_half", 2.49, 0, 2},
                                           RoundingCase{"just_above_half", 2.51, 0, 3},
                                           // Doubled at z = -150 before rounding.
                                           RoundingCase{"doubled", 2, -150, 4},
                                           RoundingCase{"doubled_to_a_half", 1.25, -150, 3},
                                           RoundingCase{"doubled_below_a_half", 1.2, -150, 2},
                                           // Halved at z = 300.
                                           RoundingCase{"halved", 5, 300, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TileScreenTest, ScreenCoordinatesWrapAsSixteenBitValues) {
  // Facing is decided on the unwrapped doubles, so the tile still counts as clockwise and reaches
  // fillpoly.
  DrawTile(MakeTile(3, {{{32500, 0, 0}, {32510, 0, 0}, {32510, 10, 0}, {32500, 10, 0}}}));
  // 32500 + 319 = 32819 wraps to 32819 - 65536.
  EXPECT_EQ(LastPolygon(), (std::vector<std::int16_t>{-32717, 174, -32707, 174, -32707, 184, -32717, 184}));
}

TEST_F(TileScreenTest, ATileFacingAwayDrawsNothingAndLeavesTheFillStyle) {
  // DrawTile sets a solid fill, so a hatch that survives shows it returned before touching the
  // style.
  setfillstyle(HATCH_FILL, 7);
  DrawTile(MakeTile(4, {{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}}));
  DrawTile(MakeTile(4, {{{0, 0, 0}, {5, 5, 0}, {10, 10, 0}, {0, 10, 0}}}));
  EXPECT_TRUE(velmora::testing::poly_calls().empty());
  EXPECT_EQ(LitPixels(), 0);
  const auto fill = velmora::testing::fill_settings();
  EXPECT_EQ(fill.pattern, HATCH_FILL);
  EXPECT_EQ(fill.color, 7);
}

TEST(TileMoves, MoveAndRotateEveryCornerAndKeepTheColor) {
  Tile t = MakeTile(5, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 2, 2}}});
  // Half a turn about z negates x and y: (2, 2, 2) becomes (-2, -2, 2), and the move takes it to
  // (8, 18, 32). Moving first would turn the offset as well.
  RotateTile(t, std::numbers::pi, 0, 0);
  MoveTile(t, 10, 20, 30);
  const std::array<Corner, 4> expected = {{{9, 20, 30}, {10, 19, 30}, {10, 20, 31}, {8, 18, 32}}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(t.corners[i].x, expected[i].x, 1e-12) << "corner " << i + 1;
    EXPECT_NEAR(t.corners[i].y, expected[i].y, 1e-12) << "corner " << i + 1;
    EXPECT_NEAR(t.corners[i].z, expected[i].z, 1e-12) << "corner " << i + 1;
    EXPECT_EQ(t.corners[i].w, 1) << "corner " << i + 1;
  }
  EXPECT_EQ(t.color, 5);
}

}  // namespace
