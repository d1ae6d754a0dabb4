/*
 * Checks how a globe dot is created, looked up, lit and plotted, from the bare chance formula up
 * to pixels on the headless screen. Expected values come from replaying the same seeded random
 * stream, from hand-worked coordinates, or from frequencies over many calls. The tests share the
 * program's globals, the random generator and the screen, so those that depend on this state reset
 * it first. Cases at the ends of the depth range are certain and need no particular seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <common/startup.h>
#include "dot.h"
#include "velmora/graphics.h"
#include "velmora/runtime.h"
#include "velmora/test_support/screen.h"
#include "velmora/testing.h"

namespace {

velmora::testing::Options WithSeed(long seed) {
  velmora::testing::Options options;
  options.seed = seed;
  return options;
}


constexpr double pi = std::numbers::pi;

// Here v is the distance back from the front depth of 90, so v = 90 - Z runs from 0 at the front
// to 270 at the back. A lit dot toggles with chance v / 270, an unlit one with 1 - v / 270: at v =
// 90 that is 1/3 and 2/3.
struct ChanceCase {
  double v;
  bool lit;
  double chance;
};

class ToggleChanceTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(ToggleChanceTest, IsTheDepthShareWhenLitAndTheRestWhenNot) {
  const ChanceCase& c = GetParam();
  EXPECT_NEAR(ToggleChance(c.v, c.lit), c.chance, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleChanceTest,
                         ::testing::Values(ChanceCase{0, true, 0}, ChanceCase{0, false, 1},
                                           ChanceCase{90, true, 1.0 / 3}, ChanceCase{90, false, 2.0 / 3},
                                           ChanceCase{135, true, 0.5}, ChanceCase{135, false, 0.5},
                                           ChanceCase{270, true, 1}, ChanceCase{270, false, 0},
                                           // Beyond the cloud's depths the chance leaves [0, 1].
                                           ChanceCase{-27, true, -0.1}, ChanceCase{297, false, -0.1}));

// InitDot against the generator itself: seeded from the clock once, then six
// reals in the order r, u, v and the x, y, z jitter.
TEST(InitDot, SeedsOnceAndPlacesFromSixRealsInOrder) {
  constexpr long seed = 7;
  velmora::testing::reset(WithSeed(seed));
  velmora::randomize();
  std::vector<double> r;
  // Twelve reals are enough for two dots at six each; the second dot's start at index 6.
  for (int i = 0; i < 12; ++i) r.push_back(velmora::random_real());
  auto expected = [&](int k) {
    // The results are compared exactly, so this keeps the short literal and the order of
    // operations. Using the pi constant above would change the last digits.
    const double radius = r[k], u = r[k + 1] * 2 * 3.1415926, v = r[k + 2] * 3.1415926;
    return Dot{0, 320 * (std::sin(u) * radius * std::cos(v)) + 7 * r[k + 3],
               200 * (std::sin(u) * radius * std::sin(v)) + 7 * r[k + 4],
               90 * (std::cos(u) * radius) + 7 * r[k + 5], true};
  };

  velmora::testing::reset(WithSeed(seed));
  // A flag left true by an earlier test in the same process would skip the seeding and shift the
  // whole stream.
  Seeded = false;
  // Both dots start unlit, so the later check proves that InitDot lights them.
  Dot first{0, 0, 0, 0, false}, second{0, 0, 0, 0, false};
  InitDot(9, first);
  EXPECT_TRUE(Seeded);
  InitDot(65535, second);

  const Dot want[2] = {expected(0), expected(6)};
  const Dot* got[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(got[i]->x, want[i].x) << "dot " << i + 1;
    EXPECT_EQ(got[i]->y, want[i].y) << "dot " << i + 1;
    EXPECT_EQ(got[i]->z, want[i].z) << "dot " << i + 1;
    EXPECT_TRUE(got[i]->lit) << "dot " << i + 1;
  }
  EXPECT_EQ(first.color, 9);
  EXPECT_EQ(second.color, 65535);
}

TEST(DotAt, CountsFromOne) {
  // Comparing addresses shows that DotAt gives access to the array element itself, not to a copy.
  EXPECT_EQ(&DotAt(1), &Dots[0]);
  EXPECT_EQ(&DotAt(70), &Dots[69]);
}

// The headless VGA: 640 x 480, centre (319, 239).
class PlotDotTest : public ::testing::Test {
 protected:
  // The reset also restarts the random stream, which lets a test call this again to replay it.
  void SetUp() override {
    velmora::testing::reset();
    RegisterDrivers();
    OpenGraphics();
  }
  static int Pixel(int x, int y) { return static_cast<int>(getpixel(x, y)); }
};

struct PlotCase {
  const char* name;
  Dot dot;
  double angle;
  bool erase;
  int sx, sy;
  int color;   // what the pixel holds afterwards
};

// PlotDotTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PlotDotPlaces : public PlotDotTest, public ::testing::WithParamInterface<PlotCase> {};

// Depths of 90 or more never turn a dot off and always turn it on, and -180 or
// less the other way round, so these cases are certain.
TEST_P(PlotDotPlaces, SetsOnePixelAtTheRoundedTurnedPoint) {
  const PlotCase& c = GetParam();
  // Lighting the target first makes a plot in colour 0 visible: if nothing were drawn, the 15
  // would remain.
  putpixel(c.sx, c.sy, 15);
  Dot d = c.dot;
  PlotDot(c.angle, c.erase, d);
  EXPECT_EQ(Pixel(c.sx, c.sy), c.color);
  // The count catches stray pixels elsewhere on the screen.
  EXPECT_EQ(velmora::test_support::lit_count(), c.color == 0 ? 0 : 1);
  EXPECT_EQ(d.x, c.dot.x) << "the dot itself does not turn";
  EXPECT_EQ(d.z, c.dot.z);
}

// Screen x is 319 plus the turned x, and screen y is 239 minus y. Halves round away from zero, so
// 2.5 lands on (322, 236) and -2.5 on (316, 242). In the quarter turn, x = 100 and z = -50 become
// X = 50 at depth 100, giving (369, 269) with the dot still lit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotDotPlaces,
    ::testing::Values(PlotCase{"unturned", {3, 10, 20, 95, true}, 0, false, 329, 219, 3},
                      PlotCase{"halves_up", {3, 2.5, 2.5, 95, true}, 0, false, 322, 236, 3},
                      PlotCase{"halves_down", {3, -2.5, -2.5, 95, true}, 0, false, 316, 242, 3},
                      PlotCase{"quarter_turn", {4, 100, -30, -50, true}, pi / 2, false, 369, 269, 4},
                      PlotCase{"erasing", {3, 10, 20, 95, true}, 0, true, 329, 219, 0},
                      PlotCase{"unlit", {3, 0, 0, -200, false}, 0, false, 319, 239, 0},
                      PlotCase{"turned_on", {3, 0, 0, 95, false}, 0, false, 319, 239, 3},
                      PlotCase{"turned_off", {3, 0, 0, -200, true}, 0, false, 319, 239, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlotDotTest, DrawsOneRandomRealOnEveryCall) {
  const std::vector<double> r = [] {
    std::vector<double> v;
    for (int i = 0; i < 3; ++i) v.push_back(velmora::random_real());
    return v;
  }();
  // Starts the stream over, so the two plots consume r[0] and r[1] and the next real must be r[2].
  // Depth 95 makes the outcome certain, yet a real must still be drawn, or later dots would get
  // different ones.
  SetUp();
  Dot d{3, 0, 0, 95, true};
  PlotDot(0, true, d);
  PlotDot(0, false, d);
  EXPECT_EQ(velmora::random_real(), r[2]);
}

struct EndCase {
  const char* name;
  double z;
  bool lit_before;
  bool erase;
  bool lit_after;
};

class DepthEnds : public PlotDotTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DepthEnds, DecideTheLitFlagOnEveryCall) {
  const EndCase& c = GetParam();
  // At angle 0 the depth is exactly z, where the toggle chance is exactly 0 or 1. Many different
  // reals are tried because a single call could pass by luck.
  for (int call = 0; call < 1000; ++call) {
    // A new dot for each call keeps one result from becoming the next call's starting state.
    Dot d{3, 0, 0, c.z, c.lit_before};
    PlotDot(0, c.erase, d);
    ASSERT_EQ(d.lit, c.lit_after) << "call " << call;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DepthEnds,
                         ::testing::Values(EndCase{"front_stays_lit", 90, true, false, true},
                                           EndCase{"front_lights", 90, false, false, true},
                                           EndCase{"front_lights_when_erasing", 90, false, true, true},
                                           EndCase{"back_goes_dark", -180, true, false, false},
                                           EndCase{"back_goes_dark_when_erasing", -180, true, true, false},
                                           EndCase{"back_stays_dark", -180, false, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// In between, a call lights a dot with chance (180 + Z) / 270 whatever it was.
TEST_F(PlotDotTest, BetweenTheEndsLitFollowsTheDepth) {
  for (double z : {-90.0, 0.0, 45.0}) {
    for (bool before : {true, false}) {
      int lit = 0;
      constexpr int calls = 40000;
      for (int call = 0; call < calls; ++call) {
        Dot d{3, 0, 0, z, before};
        PlotDot(0, false, d);
        lit += d.lit;
      }
      // A lit dot stays lit with chance 1 - (90 - z) / 270, and an unlit one lights with the same
      // chance, so both starts share one expectation: 1/3, 2/3 and 5/6 for the three depths. Over
      // 40000 calls the standard deviation is at most 0.0025, so the tolerance spans at least four
      // of them; fewer calls would need a wider one.
      EXPECT_NEAR(static_cast<double>(lit) / calls, (180 + z) / 270, 0.01) << "z " << z << " lit " << before;
    }
  }
}

}  // namespace
