/*
 * Pins down the outline, name, radius, colour and dump of each ready-made shape in the table. A
 * case builds its shape on demand, and corners_added recovers the corners by drawing it on a
 * LineRecorder, so the checks see what is really drawn rather than the stored list. The two tests
 * after the table look at drawing effects that a list of corners does not show: a line drawn
 * twice, and the colour after erasing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sprites/asterlib.h>
#include "captured_output.h"
#include "kit_fixtures.h"

namespace {

struct Corner {
  int x, y;
  friend bool operator==(const Corner&, const Corner&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails, so
// corners show as (14,-14) and not as raw bytes.
void PrintTo(const Corner& c, std::ostream* os) { *os << "(" << c.x << "," << c.y << ")"; }

// The corners of a shape in the order they were added: the outline drawn at
// (0, 0) starts each line at the next point of the list, which walks them in
// reverse.
std::vector<Corner> corners_added(Vector_Shape& shape) {
  LineRecorder display;
  shape.Appear(&display, 0, 0);
  std::vector<Corner> corners;
  // Reading the lines backwards restores the order of adding. For Shot they start at (-1,0),
  // (0,-1), (1,0), (0,1), which gives (0,1), (1,0), (0,-1), (-1,0).
  for (auto it = display.lines.rbegin(); it != display.lines.rend(); ++it) {
    corners.push_back({it->x1, it->y1});
  }
  return corners;
}

struct ShapeCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* label;
  // Returns a new shape that the caller owns; the test puts it in a unique_ptr.
  std::function<Vector_Shape*()> make;  // every shape in colour 9
  const char* name;
  // Compared only through the base dump. It does not bound the corners: Big_Ship has 12 here and a
  // corner at x = 15.
  int radius;
  std::vector<Corner> corners;
  const char* print_line;
};

class Catalogue : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Catalogue, ShapeHasItsNameRadiusCornersAndDump) {
  const ShapeCase& c = GetParam();
  std::unique_ptr<Vector_Shape> shape(c.make());
  EXPECT_STREQ(shape->Name(), c.name);
  EXPECT_EQ(shape->color(), 9);
  EXPECT_EQ(corners_added(*shape), c.corners);

  auto shown = capture_output([&] { shape->print(nullptr); });
  EXPECT_EQ(shown.out, c.print_line);
  auto titled = capture_output([&] { shape->print("T"); });
  EXPECT_EQ(titled.out, std::string("T\n") + c.print_line);

  // The base dump shows the radius and the number of points.
  auto base = capture_output([&] { shape->Vector_Shape::print(nullptr); });
  // The qualified call above bypasses the derived print, which shows only the colour.
  EXPECT_EQ(base.out, "Vector_Shape: Name = " + std::string(c.name) +
                          ", num_points = " + std::to_string(c.corners.size()) +
                          "\n              Color = 9, radius = " + std::to_string(c.radius) +
                          "\n");
}

// Diagonal rock corners equal the radius times 0.707 with the fraction dropped: 14.14 gives 14,
// 7.07 gives 7, 3.54 gives 3. A quarter turn takes (x, y) to (-y, x) before rounding, so the
// Rocket's (6, 7) becomes (-7, 6); adding 0.5 and truncating then gives (-6, 6).
INSTANTIATE_TEST_SUITE_P(
    Shapes, Catalogue,
    ::testing::Values(
        ShapeCase{"Big_Rock", [] { return new Big_Rock(9); }, "BIG_Rock", 20,
                  {{0, 20}, {14, 14}, {20, 0}, {14, -14}, {0, -20}, {-14, -14}, {-20, 0},
                   {-14, 14}},
                  "Big_Rock: color = 9\n"},
        ShapeCase{"Med_Rock", [] { return new Med_Rock(9); }, "MED_Rock", 10,
                  {{0, 10}, {7, 7}, {10, 0}, {7, -7}, {0, -10}, {-7, -7}, {-10, 0}, {-7, 7}},
                  "Med_Rock: color = 9\n"},
        ShapeCase{"Small_Rock", [] { return new Small_Rock(9); }, "SMALL_Rock", 5,
                  {{0, 5}, {3, 3}, {5, 0}, {3, -3}, {0, -5}, {-3, -3}, {-5, 0}, {-3, 3}},
                  "Small_Rock: color = 9\n"},
        ShapeCase{"Big_Ship", [] { return new Big_Ship(9); }, "BIG_Ship", 12,
                  {{-10, -5}, {-6, -10}, {6, -10}, {10, -5}, {15, 0}, {10, 5}, {-10, 5},
                   {-15, 0}, {-10, -5}, {10, -5}},
                  "Big_Ship: color = 9\n"},
        ShapeCase{"Small_Ship", [] { return new Small_Ship(9); }, "BIG_Ship", 6,
                  {{-5, -2}, {-3, -5}, {3, -5}, {5, -2}, {7, 0}, {5, 2}, {-5, 2}, {-7, 0},
                   {-5, -2}, {5, -2}},
                  "Small_Ship: color = 9\n"},
        ShapeCase{"Shot", [] { return new Shot(9); }, "Shot", 1,
                  {{0, 1}, {1, 0}, {0, -1}, {-1, 0}}, "Shot: color = 9\n"},
        // Adding 0.5 and truncating moves -10, -6 and -3 one step toward zero.
        ShapeCase{"Rocket_at_0", [] { return new Rocket(0.0f, 9); }, "Rocket", 10,
                  {{0, -9}, {6, 7}, {0, 3}, {-5, 7}}, "Rocket: color = 9\n"},
        ShapeCase{"Rocket_Flame_at_0", [] { return new Rocket_Flame(0.0f, 9); },
                  "Rocket_Flame", 10, {{3, 5}, {0, 10}, {-2, 5}, {0, 3}},
                  "Rocket_Flame: color = 9\n"},
        ShapeCase{"Rocket_quarter_turn", [] { return new Rocket(1.5707963f, 9); }, "Rocket", 10,
                  {{10, 0}, {-6, 6}, {-2, 0}, {-6, -5}}, "Rocket: color = 9\n"},
        ShapeCase{"Rocket_half_turn", [] { return new Rocket(3.1415926f, 9); }, "Rocket", 10,
                  {{0, 10}, {-5, -6}, {0, -2}, {6, -6}}, "Rocket: color = 9\n"},
        ShapeCase{"Rocket_Flame_quarter_turn", [] { return new Rocket_Flame(1.5707963f, 9); },
                  "Rocket_Flame", 10, {{-4, 3}, {-9, 0}, {-4, -2}, {-2, 0}},
                  "Rocket_Flame: color = 9\n"}),
    [](const auto& instance) { return std::string(instance.param.label); });

// The corners (-10,-5) and (10,-5) are each added twice, at the start and at the end of the list.
// The walk begins with the line from (10,-5) to (-10,-5), and the closing line runs back the other
// way.
TEST(Catalogue, BigShipDrawsTheLineAcrossItsHullTwice) {
  Big_Ship ship(9);
  LineRecorder display;
  ship.Appear(&display, 100, 100);
  ASSERT_EQ(display.lines.size(), 10u);
  int across = 0;
  for (const Line& line : display.lines) {
    const bool one_way = line == Line{90, 95, 110, 95, 9};
    const bool other_way = line == Line{110, 95, 90, 95, 9};
    // Each bool adds 0 or 1, so the line counts whichever end it starts from.
    across += one_way || other_way;
  }
  EXPECT_EQ(across, 2);
}

// Vanish draws in colour 0. If that colour stayed in the shape, a later Appear would draw it
// invisibly.
TEST(Catalogue, ShapeKeepsItsColorThroughVanish) {
  Med_Rock rock(10);
  LineRecorder display;
  rock.Vanish(&display, 0, 0);
  for (const Line& line : display.lines) EXPECT_EQ(line.color, 0);
  EXPECT_EQ(rock.color(), 10);
}

}  // namespace
