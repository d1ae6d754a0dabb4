#include <solids/solid.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <solids/polygon3d.h>
#include <solids/vector_operations.h>
#include "test_heap.h"
#include "velmora/graphics.h"
#include "velmora/test_support/matrices.h"
#include "velmora/test_support/screen.h"
#include "velmora/testing.h"

namespace {

using velmora::test_support::Translation;

// What a recording part saw of one Draw call.
struct DrawSeen {
  std::string part;
  Matrix4 M;
  bool filled;
  bool hide_back;
};

// A part that notes every Draw in a shared log.
class RecordingPart : public Object3D {
 public:
  RecordingPart(std::string name, const Matrix4& M, std::vector<DrawSeen>& log)
      : Object3D(M), name_(std::move(name)), log_(&log) {}
  void Draw(const Matrix4& M, bool Filled, bool HideBack) const override {
    log_->push_back({name_, M, Filled, HideBack});
  }

 private:
  std::string name_;
  std::vector<DrawSeen>* log_;
};

Matrix4 AtDepth(double z) { return Translation(0, 0, z); }

class SolidTest : public ::testing::Test {
 protected:
  std::vector<std::string> DrawOrder(const Solid& solid, const Matrix4& M = IdentityMatrix) {
    log_.clear();
    solid.Draw(M, true, true);
    std::vector<std::string> names;
    for (const DrawSeen& seen : log_) names.push_back(seen.part);
    return names;
  }

  std::vector<const Object3D*> PartsOf(const Solid& solid) {
    std::vector<const Object3D*> parts;
    for (const PartNode* P = solid.Parts; P != nullptr; P = P->Next) parts.push_back(P->Part);
    return parts;
  }

  TestHeap heap_;
  std::vector<DrawSeen> log_;
};

TEST_F(SolidTest, InitGivesAnEmptySolidOfThatMatrix) {
  Solid solid;
  solid.Init(Translation(1, 2, 3));
  EXPECT_EQ(solid.Matrix, Translation(1, 2, 3));
  EXPECT_EQ(solid.Parts, nullptr);
}

TEST_F(SolidTest, AddPartAppendsReferencesEvenTwiceToOnePart) {
  RecordingPart a("a", IdentityMatrix, log_), b("b", IdentityMatrix, log_);
  Solid solid(IdentityMatrix);
  solid.AddPart(a);
  solid.AddPart(b);
  solid.AddPart(a);
  EXPECT_EQ(PartsOf(solid), (std::vector<const Object3D*>{&a, &b, &a}));
}

TEST_F(SolidTest, DrawsFarthestOriginFirst) {
  RecordingPart near("near", AtDepth(10), log_), far("far", AtDepth(-20), log_),
      middle("middle", AtDepth(0), log_);
  Solid solid(IdentityMatrix);
  solid.AddPart(near);
  solid.AddPart(far);
  solid.AddPart(middle);
  EXPECT_EQ(DrawOrder(solid), (std::vector<std::string>{"far", "middle", "near"}));
}

TEST_F(SolidTest, EqualDepthsKeepTheOrderAdded) {
  RecordingPart a("a", AtDepth(5), log_), b("b", AtDepth(-1), log_), c("c", AtDepth(5), log_),
      d("d", AtDepth(-1), log_), e("e", AtDepth(5), log_);
  Solid solid(IdentityMatrix);
  for (Object3D* part : {&a, &b, &c, &d, &e}) solid.AddPart(*part);
  EXPECT_EQ(DrawOrder(solid), (std::vector<std::string>{"b", "d", "a", "c", "e"}));
}

TEST_F(SolidTest, DepthIsTheOriginsZAfterTheDivisionByW) {
  // Raw z 3 but w 2: depth 1.5, behind the part at depth 2.
  Matrix4 halved = AtDepth(3);
  halved[4][4] = 2;
  RecordingPart deep("w2", halved, log_), shallow("w1", AtDepth(2), log_);
  Solid solid(IdentityMatrix);
  solid.AddPart(shallow);
  solid.AddPart(deep);
  EXPECT_EQ(DrawOrder(solid), (std::vector<std::string>{"w2", "w1"}));
}

TEST_F(SolidTest, DepthIsTakenUnderTheCallersAndTheSolidsMatrices) {
  RecordingPart a("a", AtDepth(1), log_), b("b", AtDepth(2), log_);
  Solid solid(IdentityMatrix);
  solid.AddPart(a);
  solid.AddPart(b);
  Matrix4 flip = IdentityMatrix;
  flip[3][3] = -1;
  EXPECT_EQ(DrawOrder(solid, flip), (std::vector<std::string>{"b", "a"}));
  solid.Compose(flip);
  EXPECT_EQ(DrawOrder(solid), (std::vector<std::string>{"b", "a"}));
}

TEST_F(SolidTest, PartsGetTheCallersMatrixTimesTheSolidsAndBothFlags) {
  RecordingPart a("a", AtDepth(1), log_);
  Solid solid(Translation(1, 2, 3));
  solid.AddPart(a);
  for (bool filled : {false, true}) {
    for (bool hide_back : {false, true}) {
      log_.clear();
      solid.Draw(AtDepth(10), filled, hide_back);
      ASSERT_EQ(log_.size(), 1u);
      EXPECT_EQ(log_[0].M, Translation(1, 2, 13));
      EXPECT_EQ(log_[0].filled, filled);
      EXPECT_EQ(log_[0].hide_back, hide_back);
    }
  }
}

TEST_F(SolidTest, InnerSolidsSortTheirOwnPartsUnderTheOuterMatrices) {
  RecordingPart back("back", AtDepth(-1), log_), front("front", AtDepth(1), log_),
      beside("beside", AtDepth(0), log_);
  Solid inner(Translation(5, 0, 0));
  inner.AddPart(front);
  inner.AddPart(back);
  Solid outer(Translation(0, 7, 0));
  outer.AddPart(inner);
  outer.AddPart(beside);
  log_.clear();
  outer.Draw(IdentityMatrix, true, true);
  // inner's origin and beside are both at depth 0: the order added decides.
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_EQ(log_[0].part, "back");
  EXPECT_EQ(log_[1].part, "front");
  EXPECT_EQ(log_[2].part, "beside");
  EXPECT_EQ(log_[0].M, Translation(5, 7, 0));
  EXPECT_EQ(log_[2].M, Translation(0, 7, 0));
}

TEST_F(SolidTest, DrawGivesBackItsDepthNodes) {
  RecordingPart a("a", AtDepth(1), log_), b("b", AtDepth(-1), log_);
  Solid solid(IdentityMatrix);
  solid.AddPart(a);
  solid.AddPart(b);
  const std::size_t held = heap_.blocks_in_use();
  const std::size_t taken = heap_.allocations();
  solid.Draw(IdentityMatrix, true, true);
  EXPECT_EQ(heap_.allocations(), taken + 2);
  EXPECT_EQ(heap_.blocks_in_use(), held);
}

TEST_F(SolidTest, WithoutPartsNothingIsDrawnAndNoMemoryTaken) {
  Solid solid(IdentityMatrix);
  const std::size_t taken = heap_.allocations();
  EXPECT_TRUE(DrawOrder(solid).empty());
  EXPECT_EQ(heap_.allocations(), taken);
}

TEST_F(SolidTest, CopyToGivesTheMatrixAndSharesANonEmptyPartList) {
  RecordingPart a("a", IdentityMatrix, log_), b("b", IdentityMatrix, log_),
      c("c", IdentityMatrix, log_);
  Solid source(Translation(1, 2, 3));
  source.AddPart(a);
  Solid copy;
  source.CopyTo(copy);
  EXPECT_EQ(copy.Matrix, Translation(1, 2, 3));
  EXPECT_EQ(copy.Parts, source.Parts);
  source.AddPart(b);
  copy.AddPart(c);
  const std::vector<const Object3D*> all{&a, &b, &c};
  EXPECT_EQ(PartsOf(source), all);
  EXPECT_EQ(PartsOf(copy), all);
}

TEST_F(SolidTest, CopyOfAnEmptySolidGetsAListOfItsOwn) {
  RecordingPart a("a", IdentityMatrix, log_), b("b", IdentityMatrix, log_);
  Solid source(IdentityMatrix);
  Solid copy;
  source.CopyTo(copy);
  source.AddPart(a);
  copy.AddPart(b);
  EXPECT_EQ(PartsOf(source), (std::vector<const Object3D*>{&a}));
  EXPECT_EQ(PartsOf(copy), (std::vector<const Object3D*>{&b}));
}

TEST_F(SolidTest, CopyToItselfKeepsItsParts) {
  RecordingPart a("a", IdentityMatrix, log_);
  Solid solid(Translation(1, 2, 3));
  solid.AddPart(a);
  solid.CopyTo(solid);
  EXPECT_EQ(PartsOf(solid), (std::vector<const Object3D*>{&a}));
  EXPECT_EQ(solid.Matrix, Translation(1, 2, 3));
}

TEST_F(SolidTest, ComposePartsTurnsSharedPartsForEverySolid) {
  RecordingPart a("a", AtDepth(1), log_), b("b", AtDepth(2), log_);
  Solid one(IdentityMatrix);
  one.AddPart(a);
  one.AddPart(b);
  Solid other;
  one.CopyTo(other);
  other.ComposeParts(Translation(4, 0, 0));
  EXPECT_EQ(a.Matrix, Translation(4, 0, 1));
  EXPECT_EQ(b.Matrix, Translation(4, 0, 2));
  EXPECT_EQ(one.Matrix, IdentityMatrix);
}

TEST_F(SolidTest, SharedPartsAreDrawnUnderEachSolidsOwnMatrix) {
  RecordingPart a("a", IdentityMatrix, log_);
  Solid one(Translation(1, 0, 0));
  one.AddPart(a);
  Solid other;
  one.CopyTo(other);
  other.Compose(Translation(0, 0, 5));
  log_.clear();
  one.Draw(IdentityMatrix, true, true);
  other.Draw(IdentityMatrix, true, true);
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0].M, Translation(1, 0, 0));
  EXPECT_EQ(log_[1].M, Translation(1, 0, 5));
}

// Solids of real polygons on a 640 x 480 screen: what reaches fillpoly.
class SolidOnScreen : public SolidTest {
 protected:
  void SetUp() override {
    velmora::testing::reset();
    velmora::test_support::open_vga_screen();
  }

  // The first point of every polygon drawn, in the order drawn.
  static std::vector<std::pair<int, int>> FirstPoints() {
    std::vector<std::pair<int, int>> points;
    for (const auto& call : velmora::testing::poly_calls()) points.emplace_back(call.points[0], call.points[1]);
    return points;
  }
};

// A one-vertex polygon at the origin of its frame.
Polygon3D Dot(const Matrix4& M) {
  Polygon3D dot(M, 9);
  dot.AddVertex(0, 0);
  return dot;
}

// A part drawn first (far back) that moves another object when it is drawn.
class Mover : public Object3D {
 public:
  Mover(Object3D* moved, const Matrix4& by) : Object3D(AtDepth(-50)), moved_(moved), by_(by) {}
  void Draw(const Matrix4&, bool, bool) const override {
    if (moved_ != nullptr) moved_->Compose(by_);
  }

 private:
  Object3D* moved_;
  Matrix4 by_;
};

struct MovedCase {
  const char* name;
  bool in_solid;  // the dot sits in a solid of its own, which is moved
  bool moved;
  std::pair<int, int> point;
};
void PrintTo(const MovedCase& c, std::ostream* os) { *os << c.name; }

class SolidMovedPart : public SolidOnScreen, public ::testing::WithParamInterface<MovedCase> {};

// A part moved while its solid draws is drawn where it is when its turn
// comes, not where it was when the depths were taken.
TEST_P(SolidMovedPart, IsDrawnWhereItIsWhenItsTurnComes) {
  const MovedCase& c = GetParam();
  Polygon3D dot = Dot(Translation(10, 0, 0));
  Solid holder(IdentityMatrix);
  holder.AddPart(dot);
  Object3D* target = c.in_solid ? static_cast<Object3D*>(&holder) : &dot;
  Mover mover(c.moved ? target : nullptr, Translation(100, 0, 0));
  Solid solid(IdentityMatrix);
  solid.AddPart(mover);
  solid.AddPart(*target);
  solid.Draw(IdentityMatrix, true, true);
  EXPECT_EQ(FirstPoints(), (std::vector<std::pair<int, int>>{c.point}));
}

INSTANTIATE_TEST_SUITE_P(Parts, SolidMovedPart,
                         ::testing::Values(MovedCase{"polygon_in_place", false, false, {329, 239}},
                                           MovedCase{"polygon_moved", false, true, {429, 239}},
                                           MovedCase{"solid_in_place", true, false, {329, 239}},
                                           MovedCase{"solid_moved", true, true, {429, 239}}),
                         [](const auto& p) { return std::string(p.param.name); });

// A polygon type of the program's own: its GetMatrix gives the depth, its
// Draw is its own and shifts the dot 5 pixels right.
class ShiftedDot : public Polygon3D {
 public:
  ShiftedDot(const Matrix4& M, double depth) : Polygon3D(M, 9), depth_(depth) { AddVertex(0, 0); }
  void GetMatrix(Matrix4& M) const override { M = AtDepth(depth_); }
  void Draw(const Matrix4& M, bool Filled, bool HideBack) const override {
    Matrix4 shifted;
    MultiplyMatrix(Translation(5, 0, 0), M, shifted);
    Polygon3D::Draw(shifted, Filled, HideBack);
  }

 private:
  double depth_;
};

TEST_F(SolidOnScreen, DerivedPolygonsSortByTheirGetMatrixAndDrawThemselves) {
  // By its matrix the derived dot is in front; by its GetMatrix behind.
  ShiftedDot derived(Translation(-20, 0, 10), -10);
  Polygon3D plain = Dot(Translation(20, 0, 0));
  Solid solid(Translation(0, 30, 0));
  solid.AddPart(plain);
  solid.AddPart(derived);
  solid.Draw(IdentityMatrix, true, true);
  EXPECT_EQ(FirstPoints(), (std::vector<std::pair<int, int>>{{304, 209}, {339, 209}}));
}

}  // namespace

namespace {

// Types derived from the kit's own, as a user might write them: what they
// override must be called although their objects are Polygon3D and Solid.
class LoggedPolygon : public Polygon3D {
 public:
  explicit LoggedPolygon(std::vector<DrawSeen>& log) : Polygon3D(AtDepth(5), 1), log_(&log) {}
  void Draw(const Matrix4& M, bool Filled, bool HideBack) const override {
    log_->push_back({"polygon", M, Filled, HideBack});
  }

 private:
  std::vector<DrawSeen>* log_;
};

class LoggedSolid : public Solid {
 public:
  explicit LoggedSolid(std::vector<DrawSeen>& log) : Solid(AtDepth(5)), log_(&log) {}
  void Draw(const Matrix4& M, bool Filled, bool HideBack) const override {
    log_->push_back({"solid", M, Filled, HideBack});
  }

 private:
  std::vector<DrawSeen>* log_;
};

// Reports a matrix of its own, farther than its Matrix field.
class MovedPolygon : public Polygon3D {
 public:
  explicit MovedPolygon(std::vector<DrawSeen>& log) : Polygon3D(AtDepth(5), 1), log_(&log) {}
  void GetMatrix(Matrix4& M) const override { M = AtDepth(3); }
  void Draw(const Matrix4& M, bool Filled, bool HideBack) const override {
    log_->push_back({"moved", M, Filled, HideBack});
  }

 private:
  std::vector<DrawSeen>* log_;
};

}  // namespace

// A fault here draws a derived part as if it were the kit's own type,
// skipping its Draw; Init assigns a fresh kit object over it, which must
// not make it one either.
TEST_F(SolidTest, PartsOfDerivedTypesDrawThroughTheirOwnDraw) {
  const std::vector<std::string> expected{"polygon", "solid"};
  for (const bool reinitialised : {false, true}) {
    SCOPED_TRACE(reinitialised ? "after Init" : "as built");
    LoggedPolygon polygon(log_);
    LoggedSolid inner(log_);
    if (reinitialised) {
      polygon.Init(AtDepth(5), 1);
      inner.Init(AtDepth(6));
    }
    Solid holder(IdentityMatrix);
    holder.AddPart(polygon);
    holder.AddPart(inner);
    EXPECT_EQ(DrawOrder(holder), expected);
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0].M, IdentityMatrix) << "a derived part gets the solid's matrix, not a product";
  }
}

// The depth order comes from GetMatrix, which a derived part may override:
// read from its Matrix field, the moved part would come between the others.
TEST_F(SolidTest, APartsOwnGetMatrixGivesItsDepth) {
  MovedPolygon moved(log_);
  RecordingPart near("near", AtDepth(6), log_), far("far", AtDepth(4), log_);
  Solid holder(IdentityMatrix);
  holder.AddPart(near);
  holder.AddPart(moved);
  holder.AddPart(far);
  EXPECT_EQ(DrawOrder(holder), (std::vector<std::string>{"moved", "far", "near"}));
}
