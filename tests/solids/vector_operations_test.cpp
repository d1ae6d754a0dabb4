/*
 * Checks the solid kit's vector and matrix functions and Point3D against values worked out by
 * hand. Tables of cases drive TransformVector, Difference and CrossProduct, with ExpectVector
 * comparing the four components. The aliasing tests first compute a result into a separate
 * variable, then repeat the call with the output laid over an input. Matrices act on column
 * vectors, so a translation sits in column 4.
 */
#include <solids/vector_operations.h>

#include <gtest/gtest.h>

#include <solids/point3d.h>
#include "velmora/test_support/matrices.h"

namespace {

using velmora::test_support::Perspective;
using velmora::test_support::Translation;

// A matrix with no zero and no repeated element, so any mix-up of rows,
// columns or operands shows.
const Matrix4 A{{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
// Whole numbers, halves and quarters are exact in binary, so products with A carry no rounding and
// whole matrices can be compared with EXPECT_EQ.
const Matrix4 B{{{17, -1, 0.5, 2}, {3, 19, -4, 0.25}, {-2, 6, 23, 1}, {0, 0.5, 7, 29}}};

// Components count from 1. The comparison allows a few units in the last place, because values
// such as 0.0012 have no exact binary form.
void ExpectVector(const Vector4& actual, const Vector4& expected) {
  for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "component " << i;
}

// Compares addresses, not values: a write through V[4] must be seen in V.W.
TEST(Vector4, NumbersAndNamesAddressTheSameComponents) {
  Vector4 V{1, 2, 3, 4};
  EXPECT_EQ(&V[1], &V.X);
  EXPECT_EQ(&V[2], &V.Y);
  EXPECT_EQ(&V[3], &V.Z);
  EXPECT_EQ(&V[4], &V.W);
}

// Element [r][c] of A is 4(r - 1) + c, so swapped indices would give 13 for [1][4] instead of 4.
TEST(Matrix4, IsIndexedRowThenColumnFromOne) {
  EXPECT_EQ(A[1][4], 4);
  EXPECT_EQ(A[4][1], 13);
  EXPECT_EQ(A[2][3], 7);
}

TEST(IdentityMatrix, HasOnesOnTheDiagonalOnly) {
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(IdentityMatrix[i][j], i == j ? 1.0 : 0.0) << i << "," << j;
  }
}

struct TransformCase {
  const char* name;
  Matrix4 M;
  Vector4 P;
  Vector4 expected;
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class TransformVectorCases : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformVectorCases, GivesTheExpectedVector) {
  const TransformCase& c = GetParam();
  Vector4 R;
  TransformVector(c.M, c.P, R);
  ExpectVector(R, c.expected);
}

// Perspective gives W = 1 - 0.0012 * 30 = 0.964 and leaves X, Y and Z undivided. In the last case
// row 1 of A gives 1 - 2 + 6 + 2 = 7.
INSTANTIATE_TEST_SUITE_P(
    Forms, TransformVectorCases,
    ::testing::Values(
        TransformCase{"identity_keeps_w", IdentityMatrix, {1.5, -2, 3, 0.25}, {1.5, -2, 3, 0.25}},
        TransformCase{"translation", Translation(0, 0, 30), {30, 30, 0, 1}, {30, 30, 30, 1}},
        TransformCase{"perspective", Perspective(0.0012), {30, 30, 30, 1}, {30, 30, 30, 0.964}},
        TransformCase{"rows_dot_column", A, {1, -1, 2, 0.5}, {7, 17, 27, 37}}),
    [](const auto& p) { return std::string(p.param.name); });

// Writing X too early would spoil the later rows: row 2 would give 5 * 7 - 6 + 14 + 4 = 47 instead
// of 17.
TEST(TransformVector, ResultMayBeTheInput) {
  Vector4 P{1, -1, 2, 0.5};
  Vector4 separate;
  TransformVector(A, P, separate);
  TransformVector(A, P, P);
  ExpectVector(P, separate);
}

// The entries come to 195.5 and 233; B times A would give 101.75 at [2][3].
TEST(MultiplyMatrix, RowTimesColumn) {
  Matrix4 R;
  MultiplyMatrix(A, B, R);
  // Row 2 of A = (5, 6, 7, 8), column 3 of B = (0.5, -4, 23, 7).
  EXPECT_DOUBLE_EQ(R[2][3], 5 * 0.5 - 6 * 4 + 7 * 23 + 8 * 7);
  // Row 4 of A = (13, 14, 15, 16), column 1 of B = (17, 3, -2, 0).
  EXPECT_DOUBLE_EQ(R[4][1], 13 * 17 + 14 * 3 - 15 * 2);
}

TEST(MultiplyMatrix, RightOperandActsFirst) {
  // Translate, then put in perspective: W reflects the translated z.
  Matrix4 R;
  // With the operands swapped, W would stay 1, since z is still 0 when the perspective acts.
  MultiplyMatrix(Perspective(0.0012), Translation(0, 0, 30), R);
  Vector4 P{30, 30, 0, 1};
  TransformVector(R, P, P);
  ExpectVector(P, {30, 30, 30, 0.964});
}

TEST(MultiplyMatrix, ResultMayBeEitherInput) {
  Matrix4 expected;
  MultiplyMatrix(A, B, expected);
  Matrix4 left = A;
  MultiplyMatrix(left, B, left);
  Matrix4 right = B;
  MultiplyMatrix(A, right, right);
  Matrix4 both = A;
  // One matrix serves as both operands and the result, so its square must match the one computed
  // separately.
  MultiplyMatrix(both, both, both);
  Matrix4 square;
  MultiplyMatrix(A, A, square);
  EXPECT_EQ(left, expected);
  EXPECT_EQ(right, expected);
  EXPECT_EQ(both, square);
}

// Shared by the Difference and CrossProduct tables; inside it A and B hide the matrices of the
// same names.
struct PairCase {
  const char* name;
  Vector4 A;
  Vector4 B;
  Vector4 expected;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class DifferenceCases : public ::testing::TestWithParam<PairCase> {};

TEST_P(DifferenceCases, IsThePositionOfAMinusThePositionOfB) {
  const PairCase& c = GetParam();
  Vector4 R;
  Difference(c.A, c.B, R);
  ExpectVector(R, c.expected);
}

// Each point is divided by its own W before subtracting, and the result has W = 1. In
// both_divided, X is 3/3 - 8/4 = -1 and Z is 9/3 - 2/4 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Points, DifferenceCases,
    ::testing::Values(PairCase{"divides_by_w", {2, 4, 6, 2}, {0, 0, 0, 1}, {1, 2, 3, 1}},
                      PairCase{"of_itself", {2, 4, 6, 2}, {2, 4, 6, 2}, {0, 0, 0, 1}},
                      PairCase{"both_divided", {3, 6, 9, 3}, {8, -4, 2, 4}, {-1, 3, 2.5, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

class CrossProductCases : public ::testing::TestWithParam<PairCase> {};

TEST_P(CrossProductCases, FollowsTheRightHand) {
  const PairCase& c = GetParam();
  Vector4 R;
  CrossProduct(c.A, c.B, R);
  ExpectVector(R, c.expected);
}

// The last case gives X = 3 * 7 - 4 * 6 = -3, and its W is the product 2 * 3 = 6.
INSTANTIATE_TEST_SUITE_P(
    Axes, CrossProductCases,
    ::testing::Values(PairCase{"x_cross_y", {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}},
                      PairCase{"y_cross_x", {0, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, -1, 1}},
                      PairCase{"no_division_by_w", {2, 3, 4, 2}, {5, 6, 7, 3}, {-3, 6, -3, 6}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(VectorOperations, ResultMayBeTheFirstOrTheSecondInput) {
  const Vector4 P{2, 3, 4, 2};
  const Vector4 Q{5, 6, 7, 3};
  Vector4 cross, difference;
  CrossProduct(P, Q, cross);
  Difference(P, Q, difference);

  Vector4 first = P;
  CrossProduct(first, Q, first);
  Vector4 second = Q;
  CrossProduct(P, second, second);
  ExpectVector(first, cross);
  ExpectVector(second, cross);

  // The cross products overwrote both copies, so they are loaded again.
  first = P;
  Difference(first, Q, first);
  second = Q;
  Difference(P, second, second);
  ExpectVector(first, difference);
  ExpectVector(second, difference);
}

TEST(Point3D, InitHoldsThePointWithWOne) {
  Point3D point;
  point.Init(2, 3, 4);
  Vector4 V;
  point.GetVector(V);
  ExpectVector(V, {2, 3, 4, 1});
}

// Successive transforms add up in call order: z becomes 30 first, then W becomes 0.964. GetVector
// hands W back as it is, without dividing by it.
TEST(Point3D, TransformAppliesTheMatrix) {
  Point3D point(30, 30, 0);
  point.Transform(Translation(0, 0, 30));
  point.Transform(Perspective(0.0012));
  Vector4 V;
  point.GetVector(V);
  ExpectVector(V, {30, 30, 30, 0.964});
}

}  // namespace
