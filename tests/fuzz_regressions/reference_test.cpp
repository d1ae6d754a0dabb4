// The fuzz checks' reference against hand-drawn pictures: if it were wrong,
// the fuzzers would flag sound code or pass faulty code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmora/fuzz/reference.h"

namespace velmora::fuzz {
namespace {

// '#' for a member, '.' for the rest, one string a row.
std::vector<std::string> picture(const PixelSet& set) {
  std::vector<std::string> rows;
  for (int y = 0; y < set.height(); ++y) {
    std::string row;
    for (int x = 0; x < set.width(); ++x) row += set.contains(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  Stroke stroke;
  std::vector<std::string> expected;
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

const LineCase line_cases[] = {
    // Rise 1 over 4 steps: the tie at the middle step goes to the left end.
    {"shallow_tie_to_left_end", 0, 0, 4, 1, {}, {"###..", "...##", ".....", "....."}},
    {"same_set_drawn_backwards", 4, 1, 0, 0, {}, {"###..", "...##", ".....", "....."}},
    {"steep", 1, 0, 2, 3, {}, {".#...", ".#...", "..#..", "..#.."}},
    {"diagonal_is_x_major", 0, 0, 3, 3, {}, {"#....", ".#...", "..#..", "...#."}},
    {"single_point", 2, 2, 2, 2, {}, {".....", ".....", "..#..", "....."}},
    {"clipped_far_outside", -2000000000, 1, 2000000000, 1, {}, {".....", "#####", ".....", "....."}},
    // Pattern 1010...: counted from the first end, whichever way the line runs.
    {"pattern_from_first_end", 4, 0, 0, 0, {0xAAAA, 1}, {"#.#.#", ".....", ".....", "....."}},
    {"pattern_odd_length", 3, 0, 0, 0, {0xAAAA, 1}, {".#.#.", ".....", ".....", "....."}},
    {"thick_moves_across_minor_axis", 0, 1, 4, 1, {0xFFFF, 3}, {"#####", "#####", "#####", "....."}},
};

class ReferenceLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReferenceLine, DrawsThePicture) {
  const LineCase& c = GetParam();
  PixelSet set(5, 4);
  add_line(set, c.x1, c.y1, c.x2, c.y2, c.stroke);
  EXPECT_EQ(picture(set), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceLine, ::testing::ValuesIn(line_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct FillCase {
  const char* name;
  std::vector<core::Point16> polygon;
  std::vector<std::string> interior;  // without the outline
};
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

const FillCase fill_cases[] = {
    // No pixel centre lies on these edges, so every pixel is plainly in or out.
    {"triangle",
     {{-1, -1}, {12, -1}, {-1, 7}},
     {"########", "########", "########", "######..", "####....", "###....."}},
    {"self_crossing_bow_tie",
     {{-1, -1}, {8, 6}, {8, -1}, {-1, 6}},
     {"#......#", "##....##", "###..###", "###..###", "##....##", "#......#"}},
    {"two_points_have_no_inside",
     {{0, 0}, {7, 5}},
     {"........", "........", "........", "........", "........", "........"}},
};

class ReferenceFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ReferenceFill, FillsThePicture) {
  const FillCase& c = GetParam();
  PixelSet set(8, 6);
  add_interior(set, c.polygon);
  EXPECT_EQ(picture(set), c.interior);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceFill, ::testing::ValuesIn(fill_cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ReferenceOutline, ClosesThePolygon) {
  PixelSet set(5, 4);
  add_outline(set, std::vector<core::Point16>{{0, 0}, {4, 0}, {4, 3}});
  EXPECT_EQ(picture(set), (std::vector<std::string>{"#####", ".##.#", "...##", "....#"}));
}

}  // namespace
}  // namespace velmora::fuzz
