#include <lattice/scene.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "test_heap.h"
#include "velmora/graphics.h"
#include "velmora/test_support/matrices.h"
#include "velmora/test_support/screen.h"
#include "velmora/testing.h"

namespace {

using velmora::test_support::Translation;

void ExpectNear(const Vector4& actual, const Vector4& expected) {
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "component " << i;
}

// A 640 x 480 screen and the scene built on it.
class LatticeScene : public ::testing::Test {
 protected:
  void SetUp() override {
    velmora::testing::reset();
    velmora::test_support::open_vga_screen();
    ASSERT_EQ(getmaxx(), 639);
    ASSERT_EQ(getmaxy(), 479);
    BuildScene();
  }

  static int PixelAt(int x, int y) {
    const auto page = velmora::testing::page_pixels(0);
    return page[static_cast<std::size_t>(y * (getmaxx() + 1) + x)];
  }

  // One char per pixel: '.' for 0, then 1..9 and a..f for 10..15.
  static std::string Row(int y, int x_first, int x_last) {
    std::string row;
    for (int x = x_first; x <= x_last; ++x) row += "0123456789abcdef"[PixelAt(x, y)];
    std::replace(row.begin(), row.end(), '0', '.');
    return row;
  }
  static std::string Column(int x, int y_first, int y_last) {
    std::string column;
    for (int y = y_first; y <= y_last; ++y) column += Row(y, x, x);
    return column;
  }

  TestHeap heap_;
};

TEST_F(LatticeScene, CubeHasTheSixFacesInOrder) {
  std::vector<const Object3D*> parts;
  for (const PartNode* P = Cube.Parts; P != nullptr; P = P->Next) parts.push_back(P->Part);
  ASSERT_EQ(parts.size(), 6u);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(parts[static_cast<std::size_t>(i - 1)], &Faces[i]);
}

struct FaceCase {
  int face;
  Vector4 centre;   // where the face's origin lands on the cube
  Vector4 outward;  // where its drawn side points
  std::uint16_t color;
};
void PrintTo(const FaceCase& c, std::ostream* os) { *os << "face " << c.face; }

class LatticeFaces : public LatticeScene, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(LatticeFaces, SitsOnItsSideOfTheCubeFacingOutInItsColor) {
  const FaceCase& c = GetParam();
  const Polygon3D& face = Faces[c.face];
  Vector4 centre, outward;
  TransformVector(face.Matrix, {0, 0, 0, 1}, centre);
  TransformVector(face.Matrix, {0, 0, 1, 0}, outward);
  ExpectNear(centre, c.centre);
  ExpectNear(outward, c.outward);
  EXPECT_EQ(face.Color, c.color);
  EXPECT_EQ(face.VertexCount, 4);
}

INSTANTIATE_TEST_SUITE_P(Sides, LatticeFaces,
                         ::testing::Values(FaceCase{1, {0, 0, 30, 1}, {0, 0, 1, 0}, 9},
                                           FaceCase{2, {0, -30, 0, 1}, {0, -1, 0, 0}, 13},
                                           FaceCase{3, {0, 0, -30, 1}, {0, 0, -1, 0}, 1},
                                           FaceCase{4, {0, 30, 0, 1}, {0, 1, 0, 0}, 8},
                                           FaceCase{5, {30, 0, 0, 1}, {1, 0, 0, 0}, 7},
                                           FaceCase{6, {-30, 0, 0, 1}, {-1, 0, 0, 0}, 5}),
                         [](const auto& p) { return "face" + std::to_string(p.param.face); });

TEST_F(LatticeScene, FaceVerticesRunClockwiseFromTheTopRight) {
  std::vector<Vector4> vertices;
  for (const VertexNode* V = Faces[3].Vertices; V != nullptr; V = V->Next) vertices.push_back(V->Point.Coordinates);
  EXPECT_EQ(vertices, (std::vector<Vector4>{{30, 30, 0, 1}, {30, -30, 0, 1}, {-30, -30, 0, 1}, {-30, 30, 0, 1}}));
}

TEST_F(LatticeScene, LatticeHoldsTheTwentySevenCubesKChangingFastest) {
  const PartNode* P = Lattice.Parts;
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) {
      for (int k = -1; k <= 1; ++k) {
        ASSERT_NE(P, nullptr);
        EXPECT_EQ(P->Part, &Cubes[i][j][k]) << i << j << k;
        EXPECT_EQ(Cubes[i][j][k].Matrix, Translation(69.0 * i, 65.0 * j, 65.0 * k)) << i << j << k;
        EXPECT_EQ(Cubes[i][j][k].Parts, Cube.Parts) << i << j << k;
        P = P->Next;
      }
    }
  }
  EXPECT_EQ(P, nullptr);
  EXPECT_EQ(Lattice.Matrix, IdentityMatrix);
}

TEST_F(LatticeScene, BuildTakesOnlyTheNodesOfTheScene) {
  // 4 + 6 x 4 vertex nodes, 6 part nodes in Cube, 27 in Lattice.
  EXPECT_EQ(heap_.blocks_in_use(), 61u);
}

struct TurnCase {
  const char* name;
  const Matrix4* turn;
  Vector4 from;
  Vector4 to;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

// The angles are quotients of 3.14159, not of pi: off by about 1e-7.
const double AZ = 3.14159 / 32, AY = 3.14159 / 16, AX = 3.14159 / 96;

class LatticeTurns : public LatticeScene, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LatticeTurns, TurnsByItsAngle) {
  const TurnCase& c = GetParam();
  Vector4 R;
  TransformVector(*c.turn, c.from, R);
  ExpectNear(R, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, LatticeTurns,
    ::testing::Values(TurnCase{"z", &TurnZ, {1, 0, 0, 1}, {std::cos(AZ), std::sin(AZ), 0, 1}},
                      TurnCase{"z_keeps_z", &TurnZ, {0, 0, 1, 1}, {0, 0, 1, 1}},
                      // The y form turns x towards +z.
                      TurnCase{"y", &TurnY, {1, 0, 0, 1}, {std::cos(AY), 0, std::sin(AY), 1}},
                      TurnCase{"y_keeps_y", &TurnY, {0, 1, 0, 1}, {0, 1, 0, 1}},
                      TurnCase{"x", &TurnX, {0, 1, 0, 1}, {0, std::cos(AX), std::sin(AX), 1}},
                      TurnCase{"x_keeps_x", &TurnX, {1, 0, 0, 1}, {1, 0, 0, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(LatticeScene, PassTurnsTheLatticeByZThenYThenX) {
  Pass();
  Matrix4 expected;
  MultiplyMatrix(TurnY, TurnZ, expected);
  MultiplyMatrix(TurnX, expected, expected);
  EXPECT_EQ(Lattice.Matrix, expected);
}

TEST_F(LatticeScene, FirstPictureShowsTheNearestFrontFacesAsAGridAroundTheCentre) {
  Pass();
  // Front faces of the layer k = 1 at z = 95: scale 1 / 0.886, so the centres
  // (69 i, 65 j) land 78 and 73 pixels from (319, 239).
  for (int x : {241, 319, 397}) {
    for (int y : {166, 239, 312}) EXPECT_EQ(PixelAt(x, y), 9) << x << "," << y;
  }
  EXPECT_EQ(PixelAt(0, 0), 0);
  EXPECT_EQ(PixelAt(639, 479), 0);
  EXPECT_EQ(PixelAt(319, 239 - 140), 0);  // above the lattice
}

TEST_F(LatticeScene, FirstPictureIsPaintedFromTheBackLayerToTheFront) {
  Pass();
  // Along y = 239 between the left and the middle column: the light grey +x
  // faces of the left cubes of layers 1, 0 and -1, each cut off by the front
  // face of its own cube's layer drawn after it.
  EXPECT_EQ(Row(239, 270, 290), "999999777977977999999");
  // Along x = 319 between the middle and the top row: the light magenta -y
  // faces of the top cubes of layers 1 and 0.
  EXPECT_EQ(Column(319, 196, 206), "9999ddd9d99");
}

TEST_F(LatticeScene, PassGivesBackEverythingItTakes) {
  const std::size_t held = heap_.blocks_in_use();
  for (int pass = 0; pass < 3; ++pass) Pass();
  EXPECT_EQ(heap_.blocks_in_use(), held);
}

TEST_F(LatticeScene, PictureTurnsFromPassToPass) {
  Pass();
  const auto first = velmora::testing::page_pixels(0);
  Pass();
  EXPECT_NE(velmora::testing::page_pixels(0), first);
}

}  // namespace
