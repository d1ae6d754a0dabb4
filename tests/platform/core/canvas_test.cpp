/*
 * Draws single pixels and short lines on small canvases and on the pages of real modes, then reads
 * the result back as a picture, pixel by pixel or as a count of nonzero bytes. Drawing and
 * get_pixel go through the active page, while page(n) shows the bytes of any page, which is how
 * the tests see that the other pages stay untouched. Setters that refuse a value return false and
 * must leave the earlier state in place, so those tests first set values that differ from the
 * defaults.
 */
#include "velmora/core/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "picture.h"

namespace velmora::core {
namespace {

using testing::make_canvas;
using testing::picture;
using testing::rows;

// Works on the raw bytes of a page, so it can look at a page that is not active, which get_pixel
// cannot.
int count_nonzero(std::span<const std::uint8_t> page) {
  return static_cast<int>(
      std::count_if(page.begin(), page.end(), [](std::uint8_t c) { return c != 0; }));
}

TEST(CanvasPixels, OriginIsTopLeft) {
  // Width and height differ and no two marks share a row, column or colour, so a picture with its
  // axes swapped or mirrored would not match.
  Canvas canvas = make_canvas(4, 3);
  canvas.put_pixel(0, 0, 15);
  canvas.put_pixel(3, 1, 2);
  canvas.put_pixel(1, 2, 7);
  EXPECT_PICTURE(picture(canvas), rows({"#...",
                                        "...2",
                                        ".7.."}));
  EXPECT_EQ(canvas.get_pixel(3, 1), 2);
}

TEST(CanvasPixels, OffScreenPointsAreIgnoredAndReadAsZero) {
  Canvas canvas = make_canvas(4, 3);
  // 3 is the last column but one past the last row, so with x = 3 a point is off the page by its y
  // alone.
  const int far[] = {INT_MIN, -32768, -1, 3, 4, 32767, INT_MAX};
  for (int x : far) {
    for (int y : far) {
      if (x >= 0 && x < 4 && y >= 0 && y < 3) continue;
      canvas.put_pixel(x, y, 15);
      EXPECT_EQ(canvas.get_pixel(x, y), 0) << x << "," << y;
    }
  }
  // Reading the same point back cannot show a write that wrapped round to some other pixel;
  // counting the whole page does.
  EXPECT_EQ(count_nonzero(canvas.page(0)), 0);
}

// stored is the remainder brought into 0 to colors - 1, also for a negative color. With 4 colours
// -3 is stored as 1, since -3 + 4 = 1, whereas the % of C++ would give -3.
struct ModuloCase {
  int colors;
  int color;
  int stored;
};

class ColorModuloTest : public ::testing::TestWithParam<ModuloCase> {};

TEST_P(ColorModuloTest, ColorIsTakenModuloTheColorCount) {
  const ModuloCase c = GetParam();
  Canvas canvas = make_canvas(2, 2, c.colors);
  canvas.put_pixel(0, 0, c.color);
  EXPECT_EQ(canvas.get_pixel(0, 0), c.stored);
  // The colour is put into the settings unreduced, so line() has to store it reduced just as
  // put_pixel does. The line runs down column 1, away from the pixel already checked.
  canvas.settings().color = c.color;
  canvas.line(1, 0, 1, 1);
  EXPECT_EQ(canvas.get_pixel(1, 1), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    AllColorCounts, ColorModuloTest,
    ::testing::Values(ModuloCase{16, 17, 1}, ModuloCase{16, -1, 15}, ModuloCase{16, -16, 0},
                      ModuloCase{16, INT_MIN, 0}, ModuloCase{16, INT_MAX, 15},
                      ModuloCase{2, 3, 1}, ModuloCase{2, -2, 0}, ModuloCase{2, 15, 1},
                      ModuloCase{4, 6, 2}, ModuloCase{4, -3, 1}, ModuloCase{256, 300, 44},
                      ModuloCase{256, -1, 255}));

TEST(CanvasSettings, DefaultColorsAreTheMaxColor) {
  for (int colors : {2, 4, 16, 256}) {
    Canvas canvas = make_canvas(2, 2, colors);
    EXPECT_EQ(canvas.settings().color, colors - 1);
    EXPECT_EQ(canvas.settings().fill_color, colors - 1);
    EXPECT_EQ(canvas.max_color(), colors - 1);
    // Shows that the default is also what a line is drawn in, not just what the settings report.
    canvas.line(0, 0, 1, 0);
    EXPECT_EQ(canvas.get_pixel(1, 0), colors - 1);
  }
}

TEST(CanvasSettings, BadLineAndFillStylesAreRefused) {
  Canvas canvas = make_canvas(2, 2);
  // Both calls choose values other than the defaults, so a refusal that reset the settings would
  // be noticed as well as one that took the bad value.
  ASSERT_TRUE(canvas.set_line_style(1, 0, 3));
  ASSERT_TRUE(canvas.set_fill_style(7, 4));
  const DrawSettings before = canvas.settings();
  EXPECT_FALSE(canvas.set_line_style(5, 0, 1));
  EXPECT_FALSE(canvas.set_line_style(-1, 0, 1));
  EXPECT_FALSE(canvas.set_line_style(0, 0, 2));
  EXPECT_FALSE(canvas.set_line_style(0, 0, 0));
  EXPECT_FALSE(canvas.set_fill_style(13, 1));
  EXPECT_FALSE(canvas.set_fill_style(-1, 1));
  EXPECT_EQ(canvas.settings().line_style, before.line_style);
  EXPECT_EQ(canvas.settings().line_pattern, before.line_pattern);
  EXPECT_EQ(canvas.settings().thickness, before.thickness);
  EXPECT_EQ(canvas.settings().fill_style, before.fill_style);
  EXPECT_EQ(canvas.settings().fill_color, before.fill_color);
}

TEST(CanvasSettings, ResetRestoresTheDefaults) {
  Canvas canvas = make_canvas(2, 2);
  canvas.set_line_style(4, 0x1234, 3);
  canvas.set_fill_style(0, 3);
  canvas.settings().color = 2;
  canvas.settings().text_horizontal = 1;
  canvas.reset_settings();
  EXPECT_EQ(canvas.settings().color, 15);
  EXPECT_EQ(canvas.settings().line_style, LineStyle::solid);
  EXPECT_EQ(canvas.settings().line_pattern, 0xFFFF);
  EXPECT_EQ(canvas.settings().thickness, 1);
  EXPECT_EQ(canvas.settings().fill_style, FillStyle::solid);
  EXPECT_EQ(canvas.settings().fill_color, 15);
  EXPECT_EQ(canvas.settings().text_horizontal, 0);
  EXPECT_EQ(canvas.settings().text_vertical, 2);
}

TEST(CanvasPages, DrawingGoesToTheActivePageOnly) {
  Canvas canvas(*find_mode(9, 1));  // 640x350, two pages
  ASSERT_TRUE(canvas.set_active_page(1));
  canvas.put_pixel(5, 6, 3);
  canvas.line(0, 0, 9, 0);
  EXPECT_EQ(count_nonzero(canvas.page(0)), 0);
  // Eleven are the ten pixels of the line, x 0 to 9, and the one at (5, 6).
  EXPECT_EQ(count_nonzero(canvas.page(1)), 11);
  // Pages are stored row by row, one byte a pixel: (5, 6) lies at 6 * 640 + 5 = 3845.
  EXPECT_EQ(canvas.page(1)[6 * 640 + 5], 3);
  EXPECT_EQ(canvas.visual_page(), 0);

  ASSERT_TRUE(canvas.set_active_page(0));
  canvas.put_pixel(1, 1, 2);
  // The same point holds 3 on page 1; 0 here means that get_pixel followed the switch of the
  // active page.
  EXPECT_EQ(canvas.get_pixel(5, 6), 0);
  canvas.clear();
  EXPECT_EQ(count_nonzero(canvas.page(0)), 0);
  EXPECT_EQ(count_nonzero(canvas.page(1)), 11);
  canvas.clear_all_pages();
  EXPECT_EQ(count_nonzero(canvas.page(1)), 0);
}

TEST(CanvasPages, PagesTheModeDoesNotHaveAreRefused) {
  Canvas four(*find_mode(9, 0));  // 640x200, four pages
  EXPECT_TRUE(four.set_active_page(3));
  EXPECT_TRUE(four.set_visual_page(2));
  for (int bad : {-1, 4, 100, INT_MIN}) {
    EXPECT_FALSE(four.set_active_page(bad)) << bad;
    EXPECT_FALSE(four.set_visual_page(bad)) << bad;
    // A page the mode lacks is an empty span, so its size has to be looked at before it is
    // indexed.
    EXPECT_TRUE(four.page(bad).empty()) << bad;
  }
  // The refused calls in the loop must leave the last accepted pages, 3 and 2, in force.
  EXPECT_EQ(four.active_page(), 3);
  EXPECT_EQ(four.visual_page(), 2);

  Canvas one(*find_mode(9, 2));  // 640x480, one page
  EXPECT_FALSE(one.set_active_page(1));
  EXPECT_FALSE(one.set_visual_page(1));
  EXPECT_EQ(one.active_page(), 0);
  EXPECT_EQ(one.page(0).size(), 640u * 480u);
}

TEST(CanvasPages, ClearFillsTheActivePageWithZero) {
  Canvas canvas = make_canvas(3, 2);
  canvas.put_pixel(0, 0, 5);
  canvas.put_pixel(2, 1, 9);
  canvas.clear();
  EXPECT_PICTURE(picture(canvas), rows({"...",
                                        "..."}));
}

}  // namespace
}  // namespace velmora::core
