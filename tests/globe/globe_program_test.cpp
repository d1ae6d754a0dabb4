#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <common/startup.h>
#include "dot.h"
#include "globe_program.h"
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

velmora::testing::Options OnAdapter(const char* adapter) {
  velmora::testing::Options options;
  options.adapter = adapter;
  return options;
}

// A fresh platform with graphics open, and the program's own state as at start.
void Start(velmora::testing::Options options = {}) {
  velmora::testing::reset(options);
  Seeded = false;
  RegisterDrivers();
  OpenGraphics();
}

std::vector<Dot> SetUpWithSeed(long seed) {
  Start(WithSeed(seed));
  SetUpDots();
  return {Dots.begin(), Dots.end()};
}

TEST(SetUpDots, DrawsTheFirstColorBeforeSeedingAndTheRestAfter) {
  constexpr long seed = 11;
  velmora::testing::reset(WithSeed(seed));
  const int first = velmora::random_below(14) + 1;
  velmora::randomize();
  for (int i = 0; i < 6; ++i) velmora::random_real();
  const int second = velmora::random_below(14) + 1;

  const auto dots = SetUpWithSeed(seed);
  EXPECT_EQ(dots[0].color, first);
  EXPECT_EQ(dots[1].color, second);
  EXPECT_EQ(OldAngle, 0);
  EXPECT_EQ(NewAngle, 0);
  for (const Dot& d : dots) {
    EXPECT_GE(d.color, 1);
    EXPECT_LE(d.color, 14);
    EXPECT_TRUE(d.lit);
  }
}

TEST(SetUpDots, AnotherSeedChangesEverythingButTheFirstColor) {
  const auto one = SetUpWithSeed(1), two = SetUpWithSeed(2);
  EXPECT_EQ(one[0].color, two[0].color);
  int same_color = 0;
  for (int i = 0; i < DotCount; ++i) {
    EXPECT_NE(one[i].x, two[i].x) << "dot " << i + 1;
    EXPECT_NE(one[i].z, two[i].z) << "dot " << i + 1;
    same_color += one[i].color == two[i].color;
  }
  EXPECT_LT(same_color, DotCount / 2);
}

TEST(SetUpDots, InATwoColorModeEveryDotIsColorOne) {
  Start(OnAdapter("herc"));
  ASSERT_EQ(getmaxcolor(), 1);
  SetUpDots();
  for (const Dot& d : Dots) EXPECT_EQ(d.color, 1);
}

struct ScreenPoint {
  int x, y;
  auto operator<=>(const ScreenPoint&) const = default;
};

ScreenPoint PointAt(const Dot& d, double angle) {
  const double X = d.x * std::cos(angle) - d.z * std::sin(angle);
  return {static_cast<int>(std::lround(X)) + 319, 239 - static_cast<int>(std::lround(d.y))};
}

TEST(GlobeFrame, FirstFrameErasesAndDrawsEveryDotInPlace) {
  Start(WithSeed(3));
  SetUpDots();
  GlobeFrame();
  EXPECT_EQ(OldAngle, 0);
  EXPECT_EQ(NewAngle, -0.05);
  // Each pixel set belongs to a lit dot at its unturned point; the last dot
  // handled at a point decides it.
  std::vector<int> expected(640 * 480, 0);
  for (const Dot& d : Dots) {
    const ScreenPoint p = PointAt(d, 0);
    if (p.x < 0 || p.x > 639) continue;
    expected[static_cast<std::size_t>(p.y * 640 + p.x)] = d.lit ? d.color : 0;
  }
  const auto pixels = velmora::testing::page_pixels(0);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    ASSERT_EQ(pixels[i], expected[i]) << "pixel (" << i % 640 << ", " << i / 640 << ")";
}

TEST(GlobeFrame, EachDotIsErasedAndRedrawnBeforeTheNext) {
  Start();
  // Dot 1 ends on the centre; dot 2 starts there and moves away, so its erase
  // wipes dot 1's new pixel. The rest stay far off.
  Dots[0] = {5, 100, 0, 0, true};   // turned a quarter: (0, 0) at depth 100
  Dots[1] = {6, 0, 0, 50, true};    // unturned: (0, 0)
  for (int i = 2; i < DotCount; ++i) Dots[static_cast<std::size_t>(i)] = {7, 0, 200, 95, true};
  OldAngle = 0;
  NewAngle = std::numbers::pi / 2;
  GlobeFrame();
  EXPECT_EQ(getpixel(319, 239), 0u);
  EXPECT_EQ(OldAngle, std::numbers::pi / 2);
}

// The frame loop written out again, apart from the program's code: the same
// start, the same random reals in the order the calls take them (erase, then
// draw, dot by dot), the library's rounding. Every frame of a full turn and
// more must be the same page, pixel for pixel.
TEST(GlobeFrame, EveryFrameIsTheAlgorithmReplayed) {
  constexpr long seed = 7;
  constexpr int frames = 150;  // a turn is 126 frames
  std::vector<Dot> dots = SetUpWithSeed(seed);
  std::vector<double> reals(static_cast<std::size_t>(frames) * 2 * DotCount);
  for (double& r : reals) r = velmora::random_real();

  SetUpWithSeed(seed);
  std::vector<int> expected(640 * 480, 0);
  double old_angle = 0, new_angle = 0;
  std::size_t next = 0;
  for (int frame = 0; frame < frames; ++frame) {
    for (Dot& d : dots) {
      for (const bool erase : {true, false}) {
        const double a = erase ? old_angle : new_angle;
        const double X = d.x * std::cos(a) - d.z * std::sin(a);
        const double Z = d.x * std::sin(a) + d.z * std::cos(a);
        const double share = (90 - Z) / 270;
        if (reals[next++] < (d.lit ? share : 1 - share)) d.lit = !d.lit;
        const long sx = std::lround(X) + 319, sy = 239 - std::lround(d.y);
        if (sx < 0 || sx > 639 || sy < 0 || sy > 479) continue;
        expected[static_cast<std::size_t>(sy * 640 + sx)] = d.lit && !erase ? d.color : 0;
      }
    }
    old_angle = new_angle;
    new_angle -= 0.05;

    GlobeFrame();
    const auto pixels = velmora::testing::page_pixels(0);
    ASSERT_EQ(pixels.size(), expected.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
      ASSERT_EQ(pixels[i], expected[i]) << "frame " << frame << ", pixel (" << i % 640 << ", " << i / 640 << ")";
  }
  for (int i = 0; i < DotCount; ++i) EXPECT_EQ(Dots[static_cast<std::size_t>(i)].lit, dots[static_cast<std::size_t>(i)].lit) << "dot " << i + 1;
  // The frames took exactly their random reals, no more.
  const double after_frames = velmora::random_real();
  SetUpWithSeed(seed);
  for (std::size_t i = 0; i < reals.size(); ++i) velmora::random_real();
  EXPECT_EQ(after_frames, velmora::random_real());
}

TEST(GlobeFrame, NeverShowsMoreThanSeventyDots) {
  Start(WithSeed(5));
  SetUpDots();
  for (int frame = 0; frame < 200; ++frame) {
    GlobeFrame();
    ASSERT_LE(velmora::test_support::lit_count(), DotCount) << "frame " << frame;
  }
}

// After each frame a dot is lit with chance (180 + Z) / 270 at the depth it
// was drawn at: mostly lit in front (large Z), mostly not at the back.
TEST(GlobeFrame, TheDeepSideIsMostlyLit) {
  Start(WithSeed(9));
  SetUpDots();
  int front = 0, front_lit = 0, back = 0, back_lit = 0;
  for (int frame = 0; frame < 2000; ++frame) {
    GlobeFrame();
    for (const Dot& d : Dots) {
      const double Z = d.x * std::sin(OldAngle) + d.z * std::cos(OldAngle);
      if (Z > 60) ++front, front_lit += d.lit;
      if (Z < -60) ++back, back_lit += d.lit;
    }
  }
  const double front_share = static_cast<double>(front_lit) / front;
  const double back_share = static_cast<double>(back_lit) / back;
  EXPECT_GT(front_share, 0.85);
  EXPECT_LT(back_share, 0.5);
}

TEST(GlobeMain, AKeyWaitingBeforeTheLoopEndsItAtOnceAndStaysWaiting) {
  velmora::testing::reset();
  Seeded = false;
  velmora::testing::press_key('q');
  EXPECT_EQ(GlobeMain(), 0);
  EXPECT_EQ(velmora::testing::keys_waiting(), 1);
  EXPECT_EQ(getch(), 'q');
  EXPECT_EQ(velmora::test_support::lit_count(), 0);
  EXPECT_TRUE(Seeded) << "the set-up ran";
}

TEST(GlobeMain, AKeyDuringTheTitleNeitherShortensItNorLetsAPassRun) {
  velmora::testing::reset();
  Seeded = false;
  velmora::testing::press_key_at(1000, 'q');
  EXPECT_EQ(GlobeMain(), 0);
  EXPECT_GE(velmora::testing::clock_ms(), 2500);
  EXPECT_EQ(velmora::testing::keys_waiting(), 1);
  EXPECT_EQ(velmora::test_support::lit_count(), 0);
}

struct RefusalCase {
  int driver;
  const char* line;
};

class RefusedRegistration : public ::testing::TestWithParam<RefusalCase> {};

// The other four drivers still open graphics on their adapters.
TEST_P(RefusedRegistration, WritesThatDriversLineAndRegistersTheOthers) {
  const RefusalCase& c = GetParam();
  const std::pair<const char*, int> adapters[] = {
      {"cga", CGA}, {"vga", VGA}, {"herc", HERCMONO}, {"att", ATT400}, {"pc3270", PC3270}};
  for (const auto& [adapter, driver] : adapters) {
    // Without its driver the adapter cannot open graphics, and the title
    // would end the process.
    if (driver == c.driver) continue;
    velmora::testing::reset(OnAdapter(adapter));
    Seeded = false;
    velmora::testing::refuse_registration(c.driver);
    velmora::testing::press_key(' ');
    ::testing::internal::CaptureStdout();
    GlobeMain();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string(c.line) + "\n") << adapter;
    EXPECT_TRUE(velmora::testing::graphics_open()) << adapter;
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, RefusedRegistration,
                         ::testing::Values(RefusalCase{CGA, "Error registering CGA driver"},
                                           RefusalCase{VGA, "Error registering EGA/VGA driver"},
                                           RefusalCase{HERCMONO, "Error registering Herc driver"},
                                           RefusalCase{ATT400, "Error registering At&t driver"},
                                           RefusalCase{PC3270, "Error registering PC 3270 driver"}));

}  // namespace
