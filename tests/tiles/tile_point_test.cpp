/*
 * Checks the point functions one at a time, on plain values and without a screen. Rotation and
 * projection run from tables: a case struct holds the input and the expected result, and a
 * parameterized test applies the function to each case. Rotated points and point differences go
 * through ExpectNear, while copied and summed coordinates are compared exactly.
 */
#include <gtest/gtest.h>

#include <numbers>

#include <tiles/tile_point.h>

namespace {

constexpr double pi = std::numbers::pi;

TilePoint Point(double x, double y, double z, double w = 1) { return {x, y, z, w}; }

// The coordinates need a tolerance, since cos(pi / 2) in doubles is a tiny nonzero number. The
// weight is compared exactly, because rotation does not touch it and PointDifference assigns 1.0.
void ExpectNear(const TilePoint& actual, const TilePoint& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
  EXPECT_NEAR(actual.z, expected.z, 1e-12);
  EXPECT_EQ(actual.w, expected.w);
}

TEST(SetPoint, StoresTheCoordinatesWithWeightOne) {
  // Starts with weight 7, so the check for 1 fails if SetPoint leaves w alone.
  TilePoint p = Point(9, 9, 9, 7);
  SetPoint(p, -7, 2.5, -5.01);
  EXPECT_EQ(p.x, -7);
  EXPECT_EQ(p.y, 2.5);
  EXPECT_EQ(p.z, -5.01);
  EXPECT_EQ(p.w, 1);
}

TEST(MovePoint, AddsTheOffsetAndKeepsTheWeight) {
  TilePoint p = Point(1, 2, 3, 0.5);
  MovePoint(p, 10, -20, 0.25);
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, -18);
  EXPECT_EQ(p.z, 3.25);
  EXPECT_EQ(p.w, 0.5);
}

struct RotationCase {
  const char* name;
  TilePoint from;
  // Radians, in RotatePoint's argument order: z, then x, then y.
  double az, ax, ay;
  TilePoint to;
};

class RotatePointTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotatePointTest, TurnsAboutZThenXThenY) {
  const RotationCase& c = GetParam();
  TilePoint p = c.from;
  RotatePoint(p, c.az, c.ax, c.ay);
  ExpectNear(p, c.to);
}

// The weight is deliberately not 1: rotation must leave it alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotatePointTest,
    ::testing::Values(
        RotationCase{"nothing", Point(3, 4, 5, 2), 0, 0, 0, Point(3, 4, 5, 2)},
        RotationCase{"half_turn_about_z", Point(3, 4, 5, 2), pi, 0, 0, Point(-3, -4, 5, 2)},
        RotationCase{"quarter_about_z", Point(1, 2, 3), pi / 2, 0, 0, Point(-2, 1, 3)},
        RotationCase{"quarter_about_x", Point(1, 2, 3), 0, pi / 2, 0, Point(1, -3, 2)},
        RotationCase{"quarter_about_y", Point(1, 2, 3), 0, 0, pi / 2, Point(3, 2, -1)},
        // z first carries x onto y, which x then carries onto z.
        RotationCase{"z_before_x", Point(1, 0, 0), pi / 2, pi / 2, 0, Point(0, 0, 1)},
        // x first: (0, 1, 0) goes to z, which y then carries onto x.
        RotationCase{"x_before_y", Point(0, 1, 0), 0, pi / 2, pi / 2, Point(1, 0, 0)},
        RotationCase{"all_three", Point(1, 0, 0), pi / 2, pi / 2, pi / 2, Point(1, 0, 0)}),
    [](const auto& p) { return std::string(p.param.name); });

struct ProjectionCase {
  TilePoint p;
  double weight;
};

class ProjectPointTest : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectPointTest, WeighsByDistanceFromTheEye) {
  // With p.w = 1, z = -150 gives 1 - 0.5 = 0.5 and z = 150 gives 1 + 0.5 = 1.5. A starting weight
  // of 2 at z = -150 gives 2 * 0.5 = 1. x, y and z must come through undivided.
  const ProjectionCase& c = GetParam();
  TilePoint q{};
  ProjectPoint(c.p, q);
  EXPECT_EQ(q.x, c.p.x);
  EXPECT_EQ(q.y, c.p.y);
  EXPECT_EQ(q.z, c.p.z);
  EXPECT_DOUBLE_EQ(q.w, c.weight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectPointTest,
    ::testing::Values(ProjectionCase{Point(5, 6, 0), 1},          // keeps its size
                      ProjectionCase{Point(5, 6, -150), 0.5},     // shown twice as large
                      ProjectionCase{Point(5, 6, 150), 1.5},      // farther away, smaller
                      ProjectionCase{Point(5, 6, -300), 0},       // at the eye
                      ProjectionCase{Point(5, 6, -150, 2), 1}));  // the weight multiplies

TEST(PointDifference, OfUnitWeightsIsThePlainDifference) {
  // The 9 must be replaced: ExpectNear also compares w, and Point gives the expected value weight
  // 1.
  TilePoint d = Point(0, 0, 0, 9);
  PointDifference(d, Point(10, 20, 30), Point(1, 2, 3));
  ExpectNear(d, Point(9, 18, 27));
}

TEST(PointDifference, DividesEachPointByItsOwnWeightFirst) {
  // For x, 10 / 0.5 = 20 and 3 / 3 = 1, so the difference is 19.
  TilePoint d{};
  PointDifference(d, Point(10, 20, 30, 0.5), Point(3, 6, 9, 3));
  ExpectNear(d, Point(20 - 1, 40 - 2, 60 - 3));
}

}  // namespace
