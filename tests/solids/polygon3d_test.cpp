/*
 * Checks how a flat polygon is built, copied, transformed and drawn. The drawing tests open a
 * blank 640 x 480 screen, call Draw and read the recorded poly calls, so they compare whole point
 * lists rather than pixels. Expected coordinates follow one path: the polygon's own matrix, then
 * the caller's, division by W, rounding, and placement around pixel (319, 239) with y upwards. The
 * building tests need no screen and read the vertex list and the matrix directly. Both groups hold
 * a counting heap, which shows how many blocks a call took and whether it gave them back.
 */
#include <solids/polygon3d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include <solids/vector_operations.h>
#include "test_heap.h"
#include "velmora/graphics.h"
#include "velmora/test_support/matrices.h"
#include "velmora/test_support/screen.h"
#include "velmora/testing.h"

namespace {

using velmora::test_support::Perspective;
using velmora::test_support::Translation;

using Points = std::vector<std::int16_t>;
using velmora::testing::poly_calls;

// A vertex in the polygon's own plane; the stored vector gets z = 0 and w = 1.
struct XY {
  double x, y;
};

// Init has to come before the vertices, because it leaves the polygon with an empty list. The
// order of the vertices given decides which side counts as the front.
Polygon3D MakePolygon(std::initializer_list<XY> vertices, const Matrix4& M = IdentityMatrix,
                      std::uint16_t color = 9) {
  Polygon3D polygon;
  polygon.Init(M, color);
  for (XY v : vertices) polygon.AddVertex(v.x, v.y);
  return polygon;
}

// Clockwise on the screen when seen from the eye under the identity.
Polygon3D Square(const Matrix4& M = IdentityMatrix) {
  return MakePolygon({{30, 30}, {30, -30}, {-30, -30}, {-30, 30}}, M);
}

// n vertices on a circle, clockwise from the top when seen from the eye.
Polygon3D Clockwise(int n) {
  // The angle starts at a quarter turn and falls with k, which gives the clockwise order. For n =
  // 4 the points are (0, 40), (40, 0), (0, -40) and (-40, 0). A counter-clockwise order would be
  // hidden by the back-face test from three vertices on.
  Polygon3D polygon;
  polygon.Init(IdentityMatrix, 9);
  for (int k = 0; k < n; ++k) {
    const double a = std::numbers::pi / 2 - 2 * std::numbers::pi * k / n;
    polygon.AddVertex(40 * std::cos(a), 40 * std::sin(a));
  }
  return polygon;
}

// Matrix indices run from 1 to 4. Negating y and z turns the clockwise square counter-clockwise on
// the screen, so its back shows.
Matrix4 HalfTurnAboutX() {
  Matrix4 M = IdentityMatrix;
  M[2][2] = -1;
  M[3][3] = -1;
  return M;
}

// Maps y to -z and z to y. A polygon in the plane z = 0 then has y = 0 at every vertex and shrinks
// to a line on the screen.
Matrix4 QuarterTurnAboutX() {
  Matrix4 M = IdentityMatrix;
  M[2][2] = 0;
  M[2][3] = -1;
  M[3][2] = 1;
  M[3][3] = 0;
  return M;
}

// Negates x and y and leaves z alone, so the side that faces the eye stays the same.
Matrix4 HalfTurnAboutZ() {
  Matrix4 M = IdentityMatrix;
  M[1][1] = -1;
  M[2][2] = -1;
  return M;
}

// A 640 x 480 screen with nothing drawn yet.
class PolygonDraw : public ::testing::Test {
 protected:
  // The expected points rest on a centre of 639 / 2 = 319 and 479 / 2 = 239. With another screen
  // size the fatal asserts stop the test before its body runs.
  void SetUp() override {
    velmora::testing::reset();
    velmora::test_support::open_vga_screen();
    ASSERT_EQ(getmaxx(), 639);
    ASSERT_EQ(getmaxy(), 479);
  }
  TestHeap heap_;
};

// (30, 30) lands on 319 + 30 = 349 and 239 - 30 = 209. The first point comes again at the end, so
// two vertices give three points, or six numbers.
TEST_F(PolygonDraw, VerticesLandAroundTheScreenCentreWithYUpwards) {
  MakePolygon({{30, 30}, {-30, -30}}).Draw(IdentityMatrix, false, false);
  ASSERT_EQ(poly_calls().size(), 1u);
  EXPECT_FALSE(poly_calls()[0].filled);
  EXPECT_EQ(poly_calls()[0].points, (Points{349, 209, 289, 269, 349, 209}));
}

TEST_F(PolygonDraw, PerspectiveDividesByW) {
  // W = 1 - 0.0012 * 30 = 0.964; 30 / 0.964 = 31.12.
  MakePolygon({{30, 30}, {-30, -30}}, Translation(0, 0, 30)).Draw(Perspective(0.0012), false, false);
  ASSERT_EQ(poly_calls().size(), 1u);
  EXPECT_EQ(poly_calls()[0].points, (Points{350, 208, 288, 270, 350, 208}));
}

// In the opposite order the origin would stay put under the turn and then move to x = +10, which
// is pixel 329 instead of 309.
TEST_F(PolygonDraw, CallersMatrixActsAfterThePolygonsOwn) {
  // Moved to x = 10 first, then turned half a turn: lands on x = -10.
  MakePolygon({{0, 0}}, Translation(10, 0, 0)).Draw(HalfTurnAboutZ(), false, false);
  ASSERT_EQ(poly_calls().size(), 1u);
  EXPECT_EQ(poly_calls()[0].points, (Points{309, 239, 309, 239}));
}

struct RoundingCase {
  double x, y;
  std::int16_t screen_x, screen_y;
};
void PrintTo(const RoundingCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }

class PolygonRounding : public PolygonDraw, public ::testing::WithParamInterface<RoundingCase> {};

// Rounding happens before the centre is added and y is flipped. For (2.5, -2.5) that gives 3 and
// -3, hence 319 + 3 = 322 and 239 + 3 = 242. Adding 0.5 and rounding down would turn -2.5 into -2
// and fail the second case.
TEST_P(PolygonRounding, RoundsToNearestWithHalvesAwayFromZero) {
  const RoundingCase& c = GetParam();
  MakePolygon({{c.x, c.y}}).Draw(IdentityMatrix, false, false);
  ASSERT_EQ(poly_calls().size(), 1u);
  EXPECT_EQ(poly_calls()[0].points, (Points{c.screen_x, c.screen_y, c.screen_x, c.screen_y}));
}

INSTANTIATE_TEST_SUITE_P(Quotients, PolygonRounding,
                         ::testing::Values(RoundingCase{2.5, -2.5, 322, 242},
                                           RoundingCase{-2.5, 2.5, 316, 236},
                                           RoundingCase{0.5, -0.5, 320, 240},
                                           RoundingCase{2.49, 2.51, 321, 236},
                                           RoundingCase{-2.49, -2.51, 317, 242}));

struct BackFaceCase {
  const char* name;
  Matrix4 M;
  bool hide_back;
  bool drawn;
};
// Lets GoogleTest show the case's name in its messages instead of the raw bytes of the struct.
void PrintTo(const BackFaceCase& c, std::ostream* os) { *os << c.name; }

class PolygonBackFace : public PolygonDraw, public ::testing::WithParamInterface<BackFaceCase> {};

TEST_P(PolygonBackFace, SquareIsDrawnOnlyWhenItFacesTheEyeOrTheTestIsOff) {
  const BackFaceCase& c = GetParam();
  Square(c.M).Draw(IdentityMatrix, true, c.hide_back);
  EXPECT_EQ(poly_calls().size(), c.drawn ? 1u : 0u);
}

// Edge on counts as not facing: the square has no area on the screen, so the test hides it just
// like one turned away.
INSTANTIATE_TEST_SUITE_P(
    Turns, PolygonBackFace,
    ::testing::Values(BackFaceCase{"facing", IdentityMatrix, true, true},
                      BackFaceCase{"turned_away", HalfTurnAboutX(), true, false},
                      BackFaceCase{"edge_on", QuarterTurnAboutX(), true, false},
                      BackFaceCase{"facing_no_test", IdentityMatrix, false, true},
                      BackFaceCase{"turned_away_no_test", HalfTurnAboutX(), false, true}),
    [](const auto& p) { return std::string(p.param.name); });

// The polygon's own matrix is the identity and would face the eye; only the caller's half turn
// shows its back. A test on the polygon's matrix alone would draw it.
TEST_F(PolygonDraw, BackFaceTestUsesTheCallersMatrixToo) {
  Square().Draw(HalfTurnAboutX(), true, true);
  EXPECT_TRUE(poly_calls().empty());
}

class PolygonPointCount : public PolygonDraw, public ::testing::WithParamInterface<int> {};

TEST_P(PolygonPointCount, FillAndOutlineGetOnePointMoreThanVerticesTheLastRepeatingTheFirst) {
  const int n = GetParam();
  Polygon3D polygon = Clockwise(n);
  polygon.Draw(IdentityMatrix, true, true);
  polygon.Draw(IdentityMatrix, false, true);
  ASSERT_EQ(poly_calls().size(), 2u);
  for (const auto& call : poly_calls()) {
    const Points& p = call.points;
    // Each point takes two numbers, so n = 3 gives 2 * 4 = 8. A single vertex still gives two
    // equal points.
    ASSERT_EQ(p.size(), 2u * static_cast<std::size_t>(n + 1));
    EXPECT_EQ(p[p.size() - 2], p[0]);
    EXPECT_EQ(p[p.size() - 1], p[1]);
  }
  EXPECT_TRUE(poly_calls()[0].filled);
  EXPECT_FALSE(poly_calls()[1].filled);
}

// One and two vertices have no back-face test: drawn even with HideBack.
INSTANTIATE_TEST_SUITE_P(Vertices, PolygonPointCount, ::testing::Values(1, 2, 3, 4, 5));

// The expected points are a flat list of x and y in turn, with the closing point included.
struct PathCase {
  const char* name;
  std::vector<XY> vertices;
  Matrix4 above;  // the caller's matrix; the polygon sits at z = 30
  Points points;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PolygonPath : public PolygonDraw, public ::testing::WithParamInterface<PathCase> {};

// The back-face test transforms the first three vertices; with it or
// without, every vertex lands on its own point, in list order.
TEST_P(PolygonPath, EveryVertexLandsInOrderWithTheBackFaceTestOrWithout) {
  // The first draw runs the back-face test and the second does not. Equal lists show that
  // transforming the first three vertices early neither moves them twice nor shifts the later
  // ones, which the square and the pentagon have.
  const PathCase& c = GetParam();
  Polygon3D polygon;
  polygon.Init(Translation(0, 0, 30), 9);
  for (XY v : c.vertices) polygon.AddVertex(v.x, v.y);
  polygon.Draw(c.above, true, true);
  polygon.Draw(c.above, true, false);
  ASSERT_EQ(poly_calls().size(), 2u);
  EXPECT_EQ(poly_calls()[0].points, c.points);
  EXPECT_EQ(poly_calls()[1].points, c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonPath,
    ::testing::Values(PathCase{"triangle",
                               {{30, 30}, {30, -30}, {-30, -30}},
                               IdentityMatrix,
                               {349, 209, 349, 269, 289, 269, 349, 209}},
                      PathCase{"square",
                               {{30, 30}, {30, -30}, {-30, -30}, {-30, 30}},
                               IdentityMatrix,
                               {349, 209, 349, 269, 289, 269, 289, 209, 349, 209}},
                      // W = 1 - 0.0012 * 30 = 0.964: 30 / 0.964 = 31.12, 50 / 0.964 = 51.87.
                      PathCase{"pentagon_in_perspective",
                               {{30, 30}, {30, -30}, {-30, -30}, {-30, 30}, {0, 50}},
                               Perspective(0.0012),
                               {350, 208, 350, 270, 288, 270, 288, 208, 319, 187, 350, 208}}),
    [](const auto& p) { return std::string(p.param.name); });

// A user line with pattern 0 lights no pixel, so the border of the filled polygon stays unseen.
// The thick solid line set beforehand makes sure that the values read afterwards come from Draw.
TEST_F(PolygonDraw, FilledDrawLeavesTheInvisibleLineAndSolidFillInItsColor) {
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  MakePolygon({{30, 30}, {30, -30}, {-30, -30}}, IdentityMatrix, 13).Draw(IdentityMatrix, true, true);
  const auto line = velmora::testing::line_settings();
  EXPECT_EQ(line.style, USERBIT_LINE);
  EXPECT_EQ(line.pattern, 0u);
  EXPECT_EQ(line.thickness, NORM_WIDTH);
  const auto fill = velmora::testing::fill_settings();
  EXPECT_EQ(fill.pattern, SOLID_FILL);
  EXPECT_EQ(fill.color, 13);
  EXPECT_EQ(getcolor(), 13);
}

// Starts from the invisible line that a filled draw leaves behind. If Draw did not set the style
// again, an outline after a filled polygon would not be seen.
TEST_F(PolygonDraw, OutlineDrawLeavesASolidLineInItsColor) {
  setlinestyle(USERBIT_LINE, 0, THICK_WIDTH);
  MakePolygon({{30, 30}, {30, -30}, {-30, -30}}, IdentityMatrix, 5).Draw(IdentityMatrix, false, true);
  const auto line = velmora::testing::line_settings();
  EXPECT_EQ(line.style, SOLID_LINE);
  EXPECT_EQ(line.thickness, NORM_WIDTH);
  EXPECT_EQ(getcolor(), 5);
}

TEST_F(PolygonDraw, WithoutVerticesNothingIsDrawnAndNoMemoryTaken) {
  Polygon3D empty;
  empty.Init(IdentityMatrix, 9);
  // Taken after Init, so that the comparison covers the two draws alone.
  const std::size_t before = heap_.allocations();
  empty.Draw(IdentityMatrix, true, true);
  empty.Draw(IdentityMatrix, false, false);
  EXPECT_TRUE(poly_calls().empty());
  EXPECT_EQ(heap_.allocations(), before);
}

TEST_F(PolygonDraw, DrawGivesBackItsPointBuffer) {
  Polygon3D square = Square();
  const std::size_t held = heap_.blocks_in_use();
  const std::size_t taken = heap_.allocations();
  square.Draw(IdentityMatrix, true, true);
  // One allocation for the whole draw, even with the back-face test on; the unchanged number of
  // blocks in use shows that it was given back.
  EXPECT_EQ(heap_.allocations(), taken + 1);
  EXPECT_EQ(heap_.blocks_in_use(), held);
}

// Polygons without graphics: building and copying.
class PolygonBuild : public ::testing::Test {
 protected:
  TestHeap heap_;
};

// Follows the links from the first node, so the result keeps list order and an empty polygon gives
// an empty vector.
std::vector<Vector4> VerticesOf(const Polygon3D& polygon) {
  std::vector<Vector4> vertices;
  for (const VertexNode* V = polygon.Vertices; V != nullptr; V = V->Next) {
    vertices.push_back(V->Point.Coordinates);
  }
  return vertices;
}

TEST_F(PolygonBuild, InitGivesAnEmptyPolygonOfThatMatrixAndColor) {
  // Begins with a square so that Init has four vertices, a matrix and a color to replace.
  Polygon3D polygon = Square();
  polygon.Init(Translation(1, 2, 3), 7);
  EXPECT_EQ(polygon.Matrix, Translation(1, 2, 3));
  EXPECT_EQ(polygon.Color, 7);
  EXPECT_EQ(polygon.Vertices, nullptr);
  EXPECT_EQ(polygon.VertexCount, 0);
}

TEST_F(PolygonBuild, AddVertexAppendsInThePolygonsPlane) {
  Polygon3D polygon = MakePolygon({{1, 2}, {3, -4}, {-5, 6}});
  EXPECT_EQ(polygon.VertexCount, 3);
  EXPECT_EQ(VerticesOf(polygon), (std::vector<Vector4>{{1, 2, 0, 1}, {3, -4, 0, 1}, {-5, 6, 0, 1}}));
  // One block for each vertex. The count is absolute, so returning the polygon from the helper
  // must not leave extra nodes behind.
  EXPECT_EQ(heap_.blocks_in_use(), 3u);
}

TEST_F(PolygonBuild, SetColorChangesOnlyTheColor) {
  Polygon3D polygon = Square(Translation(0, 0, 30));
  polygon.SetColor(4);
  EXPECT_EQ(polygon.Color, 4);
  EXPECT_EQ(polygon.Matrix, Translation(0, 0, 30));
  EXPECT_EQ(polygon.VertexCount, 4);
}

TEST_F(PolygonBuild, CopyToGivesMatrixColorAndVerticesInNewNodes) {
  Polygon3D source = MakePolygon({{1, 2}, {3, -4}, {-5, 6}}, Translation(0, 0, 30), 12);
  // The target already holds four vertices, which the three copied ones must replace rather than
  // follow.
  Polygon3D copy = Square();
  source.CopyTo(copy);
  EXPECT_EQ(copy.Matrix, source.Matrix);
  EXPECT_EQ(copy.Color, 12);
  EXPECT_EQ(copy.VertexCount, 3);
  EXPECT_EQ(VerticesOf(copy), VerticesOf(source));
  for (const VertexNode *a = source.Vertices, *b = copy.Vertices; a != nullptr; a = a->Next, b = b->Next) {
    EXPECT_NE(a, b);
  }
}

// Each side is extended after the copy. With a shared list, the vertex added to one would turn up
// in the other.
TEST_F(PolygonBuild, CopyAndSourceGrowApart) {
  Polygon3D source = MakePolygon({{1, 2}, {3, 4}});
  Polygon3D copy;
  source.CopyTo(copy);
  source.AddVertex(5, 6);
  EXPECT_EQ(copy.VertexCount, 2);
  EXPECT_EQ(VerticesOf(copy).size(), 2u);
  copy.AddVertex(7, 8);
  EXPECT_EQ(source.VertexCount, 3);
  EXPECT_EQ(VerticesOf(source).back(), (Vector4{5, 6, 0, 1}));
}

TEST_F(PolygonBuild, CopyToTakesEachVertexPositionAndDropsItsZ) {
  Polygon3D source = MakePolygon({{1, 2}});
  Matrix4 M = IdentityMatrix;
  M[3][4] = 5;  // z := 5
  M[4][4] = 2;  // w := 2
  source.Vertices->Point.Transform(M);
  Polygon3D copy;
  source.CopyTo(copy);
  EXPECT_EQ(VerticesOf(copy), (std::vector<Vector4>{{0.5, 1, 0, 1}}));
}

// Source and target are the same list here, so emptying the target before reading the source would
// lose both vertices.
TEST_F(PolygonBuild, CopyToItselfKeepsItsVertices) {
  Polygon3D polygon = MakePolygon({{1, 2}, {3, 4}}, Translation(0, 0, 30), 6);
  const std::vector<Vector4> before = VerticesOf(polygon);
  polygon.CopyTo(polygon);
  EXPECT_EQ(polygon.VertexCount, 2);
  EXPECT_EQ(VerticesOf(polygon), before);
  EXPECT_EQ(polygon.Matrix, Translation(0, 0, 30));
  EXPECT_EQ(polygon.Color, 6);
}

// The half turn acts on the earlier move and takes z = 30 to -30. Multiplied the other way round,
// the entry would stay +30.
TEST_F(PolygonBuild, ComposeMakesTheNewMatrixActLast) {
  Polygon3D polygon = Square(Translation(0, 0, 30));
  polygon.Compose(HalfTurnAboutX());
  Matrix4 expected;
  MultiplyMatrix(HalfTurnAboutX(), Translation(0, 0, 30), expected);
  Matrix4 M;
  polygon.GetMatrix(M);
  EXPECT_EQ(M, expected);
  EXPECT_EQ(M[3][4], -30);
}

}  // namespace
