/*
 * Checks how the tumbling group moves and how it turns back at its bounds, through the global
 * positions, angles and rates that Advance and CheckBounds work on. Expected random values come
 * from FirstRandomReals, which rewinds the generator so that the code under test draws the same
 * ones. A test must therefore call it before the code that draws. The globals keep their values
 * from one test to the next, so a test sets those it depends on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "motion.h"
#include "velmora/runtime.h"
#include "velmora/testing.h"

namespace {

// The generator's first values from its starting state, as the oracle for
// what the code under test draws.
std::vector<double> FirstRandomReals(int n) {
  // The first reset makes the values independent of earlier draws; the second rewinds, so the next
  // draw gives values[0] again.
  velmora::testing::reset();
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(velmora::random_real());
  velmora::testing::reset();
  return values;
}

// A draw of 0.5 means a speed of 2.5 and a spin of 0.055. Both are positive; the sign comes from
// the bound that was crossed.
double Speed(double r) { return 3 * r + 1; }
double Spin(double r) { return (r + 0.05) / 10; }

TEST(RandomValues, SpeedAndSpinEachDrawOneReal) {
  const auto r = FirstRandomReals(3);
  EXPECT_EQ(RandomSpeed(), Speed(r[0]));
  EXPECT_EQ(RandomSpin(), Spin(r[1]));
  // The third value coming next proves that the two calls used exactly one each.
  EXPECT_EQ(velmora::random_real(), r[2]);
}

TEST(Advance, StepsEveryPositionAndAngleByItsRate) {
  PosX = 1, PosY = 2, PosZ = 3, AngleZ = 4, AngleX = 5, AngleY = 6;
  VelX = 0.5, VelY = -0.5, VelZ = -1.5, SpinZ = 0.1, SpinX = -0.25, SpinY = 0.125;
  Advance();
  EXPECT_EQ(PosX, 1.5);
  EXPECT_EQ(PosY, 1.5);
  EXPECT_EQ(PosZ, 1.5);
  // 0.1 has no exact binary form, so this sum is compared with a tolerance; the other sums are
  // exact.
  EXPECT_DOUBLE_EQ(AngleZ, 4.1);
  EXPECT_EQ(AngleX, 4.75);
  EXPECT_EQ(AngleY, 6.125);
  EXPECT_EQ(VelX, 0.5);
  EXPECT_EQ(SpinY, 0.125);
}

// Everything well inside the box, every rate a marker that no draw gives.
void Centre() {
  PosX = PosY = 0;
  PosZ = -125;
  AngleZ = AngleX = AngleY = 0;
  VelX = VelY = VelZ = 99;
  SpinX = SpinY = 99;
  // SpinZ is reversed and not redrawn, so it starts from a value whose sign can be followed.
  SpinZ = 0.1;
}

// Which limit is crossed decides the sign: below the low one the new rate is positive, above the
// high one negative.
enum class Fires { no, below, above };
enum class Rate { speed, spin };

struct BoundCase {
  std::string name;
  // Points at the global to be placed, as rate does at the one expected to change, so one test
  // body serves all five quantities.
  double* value;
  double at;
  double* rate;
  Rate kind;
  Fires fires;
};

class BoundsTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundsTest, FiresOnlyBeyondTheBoundAndThenPointsInward) {
  const BoundCase& c = GetParam();
  // Taken before CheckBounds, because it leaves the generator rewound to this same value.
  const double r = FirstRandomReals(1)[0];
  // Must come before the value is placed, since it overwrites the positions and angles.
  Centre();
  *c.value = c.at;
  CheckBounds();
  const double drawn = c.kind == Rate::speed ? Speed(r) : Spin(r);
  switch (c.fires) {
    case Fires::no:
      EXPECT_EQ(*c.rate, 99);
      EXPECT_EQ(SpinZ, 0.1);
      EXPECT_EQ(velmora::random_real(), r) << "no value may be drawn";
      break;
    case Fires::below:
      EXPECT_EQ(*c.rate, drawn);
      EXPECT_EQ(SpinZ, -0.1);
      break;
    case Fires::above:
      EXPECT_EQ(*c.rate, -drawn);
      EXPECT_EQ(SpinZ, -0.1);
      break;
  }
  EXPECT_EQ(*c.value, c.at) << "nothing is clamped";
}

// Each limit just beyond, exactly on and just inside, below and above.
std::vector<BoundCase> Rows(const std::string& name, double* value, double low, double high,
                            double step, double* rate, Rate kind) {
  return {{name + "_below", value, low - step, rate, kind, Fires::below},
          {name + "_on_low", value, low, rate, kind, Fires::no},
          {name + "_inside_low", value, low + step, rate, kind, Fires::no},
          {name + "_inside_high", value, high - step, rate, kind, Fires::no},
          {name + "_on_high", value, high, rate, kind, Fires::no},
          {name + "_above", value, high + step, rate, kind, Fires::above}};
}

std::vector<BoundCase> BoundsTable() {
  std::vector<BoundCase> table;
  // The steps are tiny but still far above the spacing of doubles near the limits, so low - step
  // and high + step really differ from the limits.
  for (auto rows : {Rows("PosX", &PosX, -70, 70, 1e-9, &VelX, Rate::speed),
                    Rows("PosY", &PosY, -40, 40, 1e-9, &VelY, Rate::speed),
                    Rows("PosZ", &PosZ, -250, 0, 1e-9, &VelZ, Rate::speed),
                    Rows("AngleX", &AngleX, -0.8, 0.8, 1e-12, &SpinX, Rate::spin),
                    Rows("AngleY", &AngleY, -0.8, 0.8, 1e-12, &SpinY, Rate::spin)})
    table.insert(table.end(), rows.begin(), rows.end());
  return table;
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, BoundsTest, ::testing::ValuesIn(BoundsTable()),
                         [](const auto& p) { return p.param.name; });

TEST(Bounds, TwoInOneFrameDrawInTableOrderAndLeaveSpinZ) {
  const auto r = FirstRandomReals(2);
  Centre();
  PosX = 71;   // right wall
  PosY = -41;  // top wall
  CheckBounds();
  EXPECT_EQ(VelX, -Speed(r[0]));
  EXPECT_EQ(VelY, Speed(r[1]));
  // Each crossing reverses SpinZ, so two cancel out: 0.1, -0.1, 0.1.
  EXPECT_EQ(SpinZ, 0.1);
}

TEST(Bounds, AllFiveDrawInTableOrderAndReverseSpinZOddly) {
  const auto r = FirstRandomReals(5);
  Centre();
  AngleY = 0.9;
  AngleX = -0.9;
  PosZ = 1;
  PosY = 41;
  PosX = -71;
  CheckBounds();
  EXPECT_EQ(VelX, Speed(r[0]));
  EXPECT_EQ(VelY, -Speed(r[1]));
  EXPECT_EQ(VelZ, -Speed(r[2]));
  EXPECT_EQ(SpinX, Spin(r[3]));
  EXPECT_EQ(SpinY, -Spin(r[4]));
  // Five reversals leave the sign changed.
  EXPECT_EQ(SpinZ, -0.1);
}

TEST(Bounds, AnOvershootFiresOnEveryFrameStillBeyond) {
  velmora::testing::reset();
  Centre();
  // Centre's marker rate of 99 would carry these past their own limits at the first Advance and
  // cause further draws.
  VelY = VelZ = SpinX = SpinY = 0;
  PosX = 75;
  VelX = 1;
  Advance();
  CheckBounds();  // 76: beyond, new speed inward
  EXPECT_LT(VelX, 0);
  EXPECT_EQ(SpinZ, -0.1);
  Advance();
  CheckBounds();  // at most 75 after one step of at most 4 back: still beyond
  EXPECT_GT(PosX, 70);
  EXPECT_LT(VelX, 0);
  // The second crossing reverses SpinZ once more, which shows that CheckBounds fired again
  // although PosX was already on its way back.
  EXPECT_EQ(SpinZ, 0.1);
}

}  // namespace
