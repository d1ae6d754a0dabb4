/*
 * Tests how Canvas::out_text() places, colours and clips text made of 8x8 cells. Most tests draw
 * on a fresh canvas through text_pixels(), collect the lit pixels in row order, and then check
 * their bounding box or compare them with a left-top reference shifted by moved(). Whole pixel
 * lists are compared, so both sides must be in the same order. In the settings, horizontal 0, 1, 2
 * means left, centre, right, and vertical 0, 1, 2 means bottom, centre, top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "picture.h"
#include "velmora/core/canvas.h"

namespace velmora::core {
namespace {

using testing::lit_pixels;
using testing::make_canvas;
using testing::picture;
using Pixels = std::vector<std::pair<int, int>>;

struct Box {
  int left, top, right, bottom;
};

// The edges are inclusive. With no pixels the box stays inside out (left INT_MAX, right INT_MIN),
// so callers first assert that something was lit.
Box bounds(const Pixels& pixels) {
  Box box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (auto [x, y] : pixels) {
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
           std::max(box.bottom, y)};
  }
  return box;
}

Pixels text_pixels(int horizontal, int vertical, int x, int y, const std::string& text,
                   int width = 640, int height = 480) {
  Canvas canvas = make_canvas(width, height);
  canvas.settings().text_horizontal = horizontal;
  canvas.settings().text_vertical = vertical;
  canvas.out_text(x, y, text);
  return lit_pixels(canvas);
}

// Shifting every pixel by the same amount keeps the row order, so the result can be compared
// directly with a fresh lit_pixels() list.
Pixels moved(Pixels pixels, int dx, int dy) {
  for (auto& [x, y] : pixels) {
    x += dx;
    y += dy;
  }
  return pixels;
}

TEST(Text, LeftTopTextStaysInsideItsCells) {
  const Pixels lit = text_pixels(0, 2, 100, 50, "Velmora");
  ASSERT_FALSE(lit.empty());
  const Box box = bounds(lit);
  EXPECT_GE(box.left, 100);
  // Seven cells of 8 pixels starting at 100 cover columns 100 to 155.
  EXPECT_LE(box.right, 100 + 7 * 8 - 1);
  EXPECT_GE(box.top, 50);
  EXPECT_LE(box.bottom, 57);
}

TEST(Text, CentredTitleCellIsCentredOnItsPointWithinHalfAPixel) {
  // "Velmora" centred on (319, 239): cells 291..346 across, rows 235..242.
  const Pixels lit = text_pixels(1, 1, 319, 239, "Velmora");
  ASSERT_FALSE(lit.empty());
  const Box box = bounds(lit);
  // The text is 56 pixels wide and 8 high. Even sizes have no middle pixel, so 28 columns lie left
  // of the point and 27 right of it, with 4 rows above and 3 below.
  const int cell_left = 319 - 28, cell_right = 319 + 27, cell_top = 239 - 4, cell_bottom = 239 + 3;
  EXPECT_GE(box.left, cell_left);
  EXPECT_LE(box.right, cell_right);
  EXPECT_GE(box.top, cell_top);
  EXPECT_LE(box.bottom, cell_bottom);
  EXPECT_LE(std::abs((cell_left + cell_right) / 2.0 - 319), 0.5);
  EXPECT_LE(std::abs((cell_top + cell_bottom) / 2.0 - 239), 0.5);
  // Glyphs need not fill their cells, so the lit box alone cannot prove the position; drawing the
  // same text left-top at (291, 235) must light exactly the same pixels.
  EXPECT_EQ(lit, moved(text_pixels(0, 2, cell_left, cell_top, "Velmora"), 0, 0));
}

struct JustifyCase {
  const char* name;
  int horizontal, vertical;
  int dx, dy;  // where the left-top cell moves for this justification
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes.
void PrintTo(const JustifyCase& c, std::ostream* out) { *out << c.name; }

class TextJustifyTest : public ::testing::TestWithParam<JustifyCase> {};

TEST_P(TextJustifyTest, JustificationMovesTheCells) {
  const JustifyCase& c = GetParam();
  const std::string text = "by Orrelby";  // 80 pixels wide
  const Pixels reference = text_pixels(0, 2, 300, 200, text);
  EXPECT_EQ(text_pixels(c.horizontal, c.vertical, 300, 200, text), moved(reference, c.dx, c.dy));
}

// Right and bottom justification put the last pixel on the point itself, hence one less than the
// size: 80 pixels ending at 300 start at 221, a shift of -79, and 8 rows ending at 200 start at
// 193.
INSTANTIATE_TEST_SUITE_P(
    Justifications, TextJustifyTest,
    ::testing::Values(JustifyCase{"left_top", 0, 2, 0, 0},
                      JustifyCase{"centre_top", 1, 2, -40, 0},
                      JustifyCase{"right_ends_at_x", 2, 2, -79, 0},
                      JustifyCase{"left_bottom_ends_at_y", 0, 0, 0, -7},
                      JustifyCase{"left_centre", 0, 1, 0, -4},
                      JustifyCase{"centre_centre", 1, 1, -40, -4},
                      JustifyCase{"right_bottom", 2, 0, -79, -7}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Cells are 8 wide, so half the text width is always a whole number. Here the cells start at 88,
// 96 and 104, and x = 100 falls in the middle of the second.
TEST(Text, OddLengthCentresOnTheCellBoundaryBelowHalf) {
  // 3 cells = 24 pixels: starts 12 left of x.
  EXPECT_EQ(text_pixels(1, 2, 100, 10, "abc"), moved(text_pixels(0, 2, 100, 10, "abc"), -12, 0));
}

TEST(Text, DrawsInTheCurrentColorOverAnUntouchedBackground) {
  Canvas canvas = make_canvas(16, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) canvas.put_pixel(x, y, 3);
  }
  canvas.settings().color = 21;  // 5 modulo 16
  canvas.out_text(0, 0, "Hi");
  int fives = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int c = canvas.get_pixel(x, y);
      // A background pixel set to anything but its old 3 would show here, so the cell behind the
      // letters must not be filled.
      ASSERT_TRUE(c == 3 || c == 5) << c;
      fives += c == 5;
    }
  }
  EXPECT_GT(fives, 0);
}

TEST(Text, EveryPrintableCharacterButSpaceShowsAndStaysInColumnsZeroToSix) {
  for (int c = 33; c <= 126; ++c) {
    // The cell covers 8 to 15 on a 24x24 canvas, leaving 8 free pixels on every side, so a stray
    // pixel next to the cell is seen rather than clipped away.
    const Pixels lit = text_pixels(0, 2, 8, 8, std::string(1, static_cast<char>(c)), 24, 24);
    ASSERT_FALSE(lit.empty()) << c;
    const Box box = bounds(lit);
    EXPECT_GE(box.left, 8) << c;
    // Column 7 of the cell, here x = 15, stays blank and separates neighbouring letters.
    EXPECT_LE(box.right, 14) << c;
    EXPECT_GE(box.top, 8) << c;
    EXPECT_LE(box.bottom, 15) << c;
  }
  EXPECT_TRUE(text_pixels(0, 2, 8, 8, " ", 24, 24).empty());
}

TEST(Text, OtherBytesTakeACellAndDrawNothing) {
  for (int c : {0, 1, 31, 127, 128, 200, 255}) {
    // The count constructor keeps a zero byte as a real character of length one, and the cast may
    // make bytes from 128 up negative where char is signed.
    EXPECT_TRUE(text_pixels(0, 2, 8, 8, std::string(1, static_cast<char>(c)), 24, 24).empty()) << c;
  }
  std::string with_control = "A";
  // Added piece by piece because in "\x01B" the B would be read as another hex digit of the
  // escape.
  with_control += '\x01';
  with_control += 'B';
  EXPECT_EQ(text_pixels(0, 2, 0, 0, with_control, 64, 8),
            [] {
              Pixels a = text_pixels(0, 2, 0, 0, "A", 64, 8);
              // B starts at 16, not 8, because the control byte between the letters still takes up
              // a cell.
              const Pixels b = text_pixels(0, 2, 16, 0, "B", 64, 8);
              a.insert(a.end(), b.begin(), b.end());
              // The two lists are merged into row order, y before x, to match what lit_pixels()
              // returns.
              std::sort(a.begin(), a.end(), [](auto p, auto q) {
                return p.second != q.second ? p.second < q.second : p.first < q.first;
              });
              return a;
            }());
}

TEST(Text, ClippedTextShowsTheOnScreenPartOnly) {
  constexpr int margin = 40;
  const std::string text = "Clip me!";
  const std::vector<std::pair<int, int>> places = {
      {-20, 3}, {10, -5}, {20, 10}, {-70, -7}, {25, 1}};
  // The same text drawn on a larger canvas, offset by the margin, serves as the reference, and the
  // 32x12 window cut from it must equal the small canvas. The place (-70, -7) ends at column -7,
  // so there both must be blank.
  for (auto [x, y] : places) {
    Canvas small = make_canvas(32, 12);
    small.out_text(x, y, text);
    Canvas big = make_canvas(32 + 2 * margin, 12 + 2 * margin);
    big.out_text(x + margin, y + margin, text);
    EXPECT_PICTURE(picture(small), picture(big, margin, margin, 32, 12)) << x << "," << y;
  }
}

TEST(Text, FarAwayTextDrawsNothing) {
  // The extreme values push the cell arithmetic past the range of int: centring 13 characters
  // moves the start 52 left of INT_MIN. A wrapped coordinate could bring the text back on screen.
  for (int x : {INT_MIN, -32768, 32767, INT_MAX}) {
    for (int horizontal : {0, 1, 2}) {
      Canvas canvas = make_canvas(16, 16);
      canvas.settings().text_horizontal = horizontal;
      canvas.settings().text_vertical = 1;
      canvas.out_text(x, 8, "far away text");
      canvas.out_text(8, x, "far away text");
      EXPECT_TRUE(lit_pixels(canvas).empty()) << x;
    }
  }
}

TEST(Text, WidthIsEightPixelsACharacterAndHeightEight) {
  EXPECT_EQ(Canvas::text_width(""), 0);
  EXPECT_EQ(Canvas::text_width("Velmora"), 56);
  EXPECT_EQ(Canvas::text_width("by Orrelby"), 80);
  EXPECT_EQ(Canvas::text_height(), 8);
}

}  // namespace
}  // namespace velmora::core
