/*
 * Checks the tumble program from its model up to the whole run. The set-up and frame tests call
 * Start, then SetUpTumble and Frame, and look at the global motion variables, the scene tiles and
 * the two pages. The order matters, since Frame works on the motion and scene that SetUpTumble
 * prepares. The TumbleMain tests only reset the test environment, because TumbleMain registers the
 * drivers and opens the screen itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <common/startup.h>
#include "motion.h"
#include "scene.h"
#include "tumble_program.h"
#include "velmora/graphics.h"
#include "velmora/runtime.h"
#include "velmora/test_support/screen.h"
#include "velmora/testing.h"

namespace {

constexpr double pi = std::numbers::pi;

// The program's module start-ups on the headless VGA: mode 1, 640 x 350.
void Start(velmora::testing::Options options = {}) {
  velmora::testing::reset(options);
  RegisterDrivers();
  OpenTileScreen();
}

TEST(ModelTiles, AllFaceTheViewerAsBuilt) {
  BuildModelTiles();
  const std::int16_t colors[] = {14, 5, 5, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(TileFacesAway(ModelTiles[static_cast<std::size_t>(i)])) << "tile " << i + 1;
    EXPECT_EQ(ModelTiles[static_cast<std::size_t>(i)].color, colors[i]) << "tile " << i + 1;
  }
}

TEST(SetUpTumble, StartsAtTheCentreTurnedByPiAndDrawsFiveValuesInOrder) {
  velmora::testing::reset();
  // The five random values are drawn here first; Start then resets again, so SetUpTumble has to
  // meet the same sequence from its beginning.
  std::vector<double> r;
  for (int i = 0; i < 5; ++i) r.push_back(velmora::random_real());
  Start();
  // A value that SetUpTumble has to overwrite with 0.
  Page = 1;
  SetUpTumble();
  EXPECT_EQ(PosX, 0);
  EXPECT_EQ(PosY, 0);
  EXPECT_EQ(PosZ, 0);
  EXPECT_EQ(AngleZ, pi);
  EXPECT_EQ(AngleX, 0);
  EXPECT_EQ(AngleY, 0);
  EXPECT_EQ(VelX, 3 * r[0] + 1);
  EXPECT_EQ(VelY, 3 * r[1] + 1);
  // Negative z is toward the viewer, so the group starts by coming closer.
  EXPECT_EQ(VelZ, -(3 * r[2] + 1));
  EXPECT_EQ(SpinZ, 0.1);
  EXPECT_EQ(SpinX, (r[3] + 0.05) / 10);
  EXPECT_EQ(SpinY, (r[4] + 0.05) / 10);
  EXPECT_EQ(Page, 0);
  EXPECT_EQ(velmora::testing::visual_page(), 0);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(SceneTiles[static_cast<std::size_t>(i)].corners[2].x,
              ModelTiles[static_cast<std::size_t>(i)].corners[2].x);
}

// Each frame draws on the page not shown and shows the one finished before.
TEST(Frame, AlternatesThePages) {
  Start();
  SetUpTumble();
  struct Expect {
    int visual, active, next_page;
  };
  const Expect frames[] = {{1, 0, 1}, {0, 1, 0}, {1, 0, 1}, {0, 1, 0}};
  for (int f = 0; f < 4; ++f) {
    Frame();
    EXPECT_EQ(velmora::testing::visual_page(), frames[f].visual) << "frame " << f + 1;
    EXPECT_EQ(velmora::testing::active_page(), frames[f].active) << "frame " << f + 1;
    EXPECT_EQ(Page, frames[f].next_page) << "frame " << f + 1;
    EXPECT_GT(velmora::test_support::lit_count(frames[f].active), 0) << "frame " << f + 1;
  }
}

// Magenta pixels above and below the middle of the group's picture on a page.
struct FaceHalves {
  int above = 0, below = 0;
};

FaceHalves MagentaHalves(int page) {
  const auto pixels = velmora::testing::page_pixels(page);
  const int width = getmaxx() + 1;
  // Each starts at the opposite edge, so min and max take over from the first lit pixel.
  int top = getmaxy(), bottom = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == 0) continue;
    top = std::min(top, static_cast<int>(i) / width);
    bottom = std::max(bottom, static_cast<int>(i) / width);
  }
  FaceHalves halves;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] != 5) continue;
    const int row = static_cast<int>(i) / width;
    // Comparing twice the row avoids halving the sum. With lit rows 164 to 184 the sum is 348, so
    // row 174 is exactly the middle and counts in neither half.
    if (2 * row < top + bottom) ++halves.above;
    if (2 * row > top + bottom) ++halves.below;
  }
  return halves;
}

TEST(Frame, TheFirstDrawsTheModelAndTheSecondTheGroupTurnedAndMoved) {
  Start();
  SetUpTumble();
  // Leaves SpinZ as the only turn, so the corner expected below follows from a rotation in the x-y
  // plane.
  SpinX = SpinY = 0;
  // A half-width of 10 at depth -5 projects to 10 / (1 - 5 / 300) = 10.17, which rounds to 10, so
  // the square covers -10..10, or 21 pixels, each way.
  Frame();
  // Page 0: as built, upside down, the chevron (the larger part) on top.
  EXPECT_EQ(velmora::test_support::lit_count(0), 21 * 21);
  const FaceHalves first = MagentaHalves(0);
  EXPECT_GT(first.above, first.below);

  // The scene for frame 2: turned by pi + 0.1 about z, moved by one step.
  const TilePoint& corner = SceneTiles[0].corners[0];  // (-10, -10, -5) as built
  // The angle is pi + 0.1, whose cosine is -c and sine is -s, so x = (-10)(-c) - (-10)(-s) = 10c -
  // 10s.
  const double c = std::cos(0.1), s = std::sin(0.1);
  EXPECT_NEAR(corner.x, 10 * c - 10 * s + VelX, 1e-9);
  EXPECT_NEAR(corner.y, 10 * s + 10 * c + VelY, 1e-9);
  EXPECT_NEAR(corner.z, -5 + VelZ, 1e-9);

  Frame();
  // Page 1: upright, the two small squares on top.
  const FaceHalves second = MagentaHalves(1);
  EXPECT_LT(second.above, second.below);
}

TEST(TumbleMain, AKeyWaitingBeforeTheLoopEndsItBeforeAnyFrameAndIsRead) {
  velmora::testing::reset();
  velmora::testing::press_key('q');
  EXPECT_EQ(TumbleMain(), 0);
  EXPECT_EQ(velmora::testing::keys_waiting(), 0);
  EXPECT_TRUE(velmora::testing::poly_calls().empty());
  // The sum is 0 only if both pages are empty, so no title text may remain either.
  EXPECT_EQ(velmora::test_support::lit_count(0) + velmora::test_support::lit_count(1), 0);
  EXPECT_EQ(getgraphmode(), 1);
}

TEST(TumbleMain, AKeyDuringTheTitleNeitherShortensItNorLetsAFrameRun) {
  velmora::testing::reset();
  velmora::testing::press_key_at(1000, 'q');
  EXPECT_EQ(TumbleMain(), 0);
  // The key arrives at 1000 ms, yet the clock has to reach 2500 ms.
  EXPECT_GE(velmora::testing::clock_ms(), 2500);
  EXPECT_EQ(velmora::testing::keys_waiting(), 0);
  EXPECT_TRUE(velmora::testing::poly_calls().empty());
}

TEST(TumbleMain, AKeyAfterSomeFramesIsRead) {
  velmora::testing::Options options;
  options.frames = 20;
  velmora::testing::reset(options);
  EXPECT_EQ(TumbleMain(), 0);
  EXPECT_EQ(velmora::testing::keys_waiting(), 0);
  EXPECT_FALSE(velmora::testing::poly_calls().empty());
}

}  // namespace
