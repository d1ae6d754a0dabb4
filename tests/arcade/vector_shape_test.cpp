/*
 * Checks what Visual does by itself and how Vector_Shape turns a list of points into lines.
 * OwnedPoints holds the points and builds the list, the shape takes over the list, and a
 * LineRecorder collects the lines for comparison. The expected lines follow the list's walk, which
 * is the reverse of the order of adding. The remaining tests cover null names, lists and displays,
 * long outlines, coordinate overflow and who owns the points.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "captured_output.h"
#include "kit_fixtures.h"
#include <sprites/visuals.h>

namespace {

// A list of points added in the given order (it walks them in reverse).
struct OwnedPoints {
  // The list receives the addresses of the vector's elements, so the corners are moved into place
  // first and the vector must not grow afterwards.
  explicit OwnedPoints(std::vector<Point> corners) : points(std::move(corners)) {
    for (Point& p : points) list->Add_element(&p);
  }
  // Must outlive any drawing by the shape, which reaches these points through the list.
  std::vector<Point> points;
  Point_List* list = new Point_List;  // handed over to the shape
};

// A valid display is passed, so the report comes from the base class itself and not from a null
// pointer.
TEST(Visual, ReportsThatOnlyDerivedTypesDraw) {
  Visual visual(3, 4, "plain");
  LineRecorder display;
  auto appeared = capture_output([&] { visual.Appear(&display, 1, 2); });
  EXPECT_EQ(appeared.err,
            "Visual::Appear() does not make sense.\n"
            "        Only call for derived types\n");
  auto vanished = capture_output([&] { visual.Vanish(&display, 1, 2); });
  EXPECT_EQ(vanished.err,
            "Visual::Vanish() does not make sense.\n"
            "        Only call for derived types\n");
  EXPECT_TRUE(display.lines.empty());
}

TEST(Visual, PrintShowsNameColorAndRadius) {
  Visual named(3, 4, "plain");
  EXPECT_EQ(capture_output([&] { named.print("v"); }).out,
            "v\nVisual: name = plain, color = 3, radius = 4\n");
  Visual unnamed(5, 6, nullptr);
  EXPECT_EQ(capture_output([&] { unnamed.print(nullptr); }).out,
            "Visual: name = , color = 5, radius = 6\n");
  EXPECT_STREQ(unnamed.Name(), "");
}

TEST(Visual, NameIsItsOwnStableCopy) {
  char name[] = "before";
  Visual visual(1, 1, name);
  const char* first = visual.Name();
  // Both words have six letters, so the new text fits the array exactly. Had the visual kept the
  // caller's pointer, its name would change here.
  std::strcpy(name, "after!");
  EXPECT_EQ(visual.Name(), first);
  EXPECT_STREQ(visual.Name(), "before");
}

TEST(Visual, ColorChangesWithoutDrawing) {
  Visual visual(1, 1, "c");
  visual.color(13);
  EXPECT_EQ(visual.color(), 13);
}

TEST(VectorShape, CountsTheListItIsGiven) {
  OwnedPoints three({{1, 2}, {3, 4}, {5, 6}});
  Vector_Shape shape(2, 9, "three", three.list);
  EXPECT_EQ(capture_output([&] { shape.print("s"); }).out,
            "s\n"
            "Vector_Shape: Name = three, num_points = 3\n"
            "              Color = 2, radius = 9\n");
}

// A null list counts as no points: drawing is silent, with neither lines nor a report.
TEST(VectorShape, WithoutAListItIsEmptyAndDrawsNothing) {
  Vector_Shape shape(2, 9, nullptr, nullptr);
  LineRecorder display;
  auto shown = capture_output([&] {
    shape.Appear(&display, 10, 10);
    shape.Vanish(&display, 10, 10);
    shape.print(nullptr);
  });
  EXPECT_TRUE(display.lines.empty());
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(shown.out,
            "Vector_Shape: Name = , num_points = 0\n"
            "              Color = 2, radius = 9\n");
}

struct OutlineCase {
  const char* name;
  std::vector<Point> added;
  std::vector<Line> expected;  // at (100, 50) in colour 4
};

class Outline : public ::testing::TestWithParam<OutlineCase> {};

// Each point starts a line to the next one in the walk, and the last returns to the first. With
// (1,2) and (-3,4) added, the walk starts at (-3,4), so at (100,50) the first line runs from
// (97,54) to (101,52).
TEST_P(Outline, DrawsOneLinePerPointInListOrder) {
  const OutlineCase& c = GetParam();
  OwnedPoints points(c.added);
  Vector_Shape shape(4, 5, c.name, points.list);
  LineRecorder display;
  shape.Appear(&display, 100, 50);
  EXPECT_EQ(display.lines, c.expected);

  // Cleared so that the lines of Vanish are compared alone; they must be the same ones in the same
  // order, in colour 0.
  display.lines.clear();
  shape.Vanish(&display, 100, 50);
  std::vector<Line> erased = c.expected;
  for (Line& line : erased) line.color = 0;
  EXPECT_EQ(display.lines, erased);
  EXPECT_EQ(shape.color(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Outline,
    ::testing::Values(
        OutlineCase{"one_point_is_a_dot", {{1, 2}}, {{101, 52, 101, 52, 4}}},
        OutlineCase{"two_points_draw_the_segment_twice",
                    {{1, 2}, {-3, 4}},
                    {{97, 54, 101, 52, 4}, {101, 52, 97, 54, 4}}},
        OutlineCase{"n_points_draw_n_lines_closed",
                    {{0, -5}, {5, 5}, {-5, 5}},
                    {{95, 55, 105, 55, 4}, {105, 55, 100, 45, 4}, {100, 45, 95, 55, 4}}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(VectorShape, OutlinesOfManyCornersDrawEveryLineInListOrder) {
  // Up to 64 corners are read once and drawn from a copy; more are read
  // line by line: both give every line, closed, in the list's order.
  for (const int count : {63, 64, 65, 130}) {
    std::vector<Point> added;
    for (int i = 0; i < count; ++i) {
      // No two corners are alike, so a line that is missing, repeated or out of order shows up in
      // the comparison.
      added.push_back({static_cast<std::int16_t>(i), static_cast<std::int16_t>(-i)});
    }
    OwnedPoints points(added);
    Vector_Shape shape(7, 5, "many", points.list);
    LineRecorder display;
    shape.Appear(&display, 1000, 2000);
    // The list walks the points in reverse of their adding.
    std::vector<Line> expected;
    for (int k = 0; k < count; ++k) {
      // For 63 corners the first line runs from corner 62 to 61, and the last, at k = 62, from
      // corner 0 back to 62.
      const int from = count - 1 - k, to = k + 1 == count ? count - 1 : count - 2 - k;
      expected.push_back({1000 + from, 2000 - from, 1000 + to, 2000 - to, 7});
    }
    EXPECT_EQ(display.lines, expected) << count << " corners";
  }
}

TEST(VectorShape, NullDisplayIsReportedAndTheColorKept) {
  OwnedPoints points({{1, 1}, {2, 2}});
  Vector_Shape shape(6, 1, "n", points.list);
  const char* report =
      "Vector_Shape::Appear()\n"
      "     Called with a NULL Display ptr\n";
  EXPECT_EQ(capture_output([&] { shape.Appear(nullptr, 0, 0); }).err, report);
  // Vanish is expected to give the same report, under Appear's name.
  EXPECT_EQ(capture_output([&] { shape.Vanish(nullptr, 0, 0); }).err, report);
  // The colour must survive even a Vanish that could not draw.
  EXPECT_EQ(shape.color(), 6);
}

TEST(VectorShape, CornersAreSixteenBitSums) {
  OwnedPoints points({{10, -10}});
  Vector_Shape shape(1, 1, "edge", points.list);
  LineRecorder display;
  shape.Appear(&display, 32760, -32765);
  // The sums wrap at 16 bits: 32760 + 10 = 32770 becomes -32766, and -32765 - 10 = -32775 becomes
  // 32761. The single point gives a line from itself to itself.
  EXPECT_EQ(display.lines, (std::vector<Line>{{-32766, 32761, -32766, 32761, 1}}));
}

TEST(VectorShape, DestroyingTheShapeLeavesThePoints) {
  OwnedPoints points({{7, 8}});
  { Vector_Shape shape(1, 1, "gone", points.list); }
  EXPECT_EQ(points.points[0].x, 7);
  EXPECT_EQ(points.points[0].y, 8);
}

}  // namespace
