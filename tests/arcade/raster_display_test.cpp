/*
 * Checks the size, screen count, dump, range checks and drawing of Raster_Display on an adapter
 * chosen per test. A test first calls start_graphics and only then builds its display, because the
 * default size and number of screens come from the adapter in force at that moment. Dumps are
 * expected on standard output and complaints on standard error, so capture_output keeps the two
 * apart. Drawing is checked by reading pixels back from the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include <velmora/graphics.h>
#include <velmora/test_support/screen.h>
#include <velmora/testing.h>

#include "captured_output.h"
#include <displays/displays.h>

namespace {

void start_graphics(const char* adapter = "vga") {
  velmora::testing::Options options;
  options.adapter = adapter;
  velmora::testing::reset(options);
}

TEST(RasterDisplay, PrintOfAVgaDisplayShowsOneScreen) {
  start_graphics();
  Raster_Display display("vga", 0, 0);
  auto shown = capture_output([&] { display.Print("dump"); });
  EXPECT_EQ(shown.out,
            "dump\n"
            "Raster_Display:\n"
            "   name: vga\n"
            "   width = 640, height = 480\n"
            "   max color = 15, max screens = 1\n"
            "   current working screen: 0, current displayed screen: 0\n");
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(display.screens(), 1);
  // The count is one more than the dump's "max color", as colours start at 0.
  EXPECT_EQ(display.colors(), 16);
}

TEST(RasterDisplay, EgaHighResolutionHasTwoScreens) {
  start_graphics("ega");
  // A null name is accepted and printed as an empty one.
  Raster_Display display(nullptr, 0, 0);
  auto shown = capture_output([&] { display.Print(nullptr); });
  EXPECT_EQ(shown.out,
            "Raster_Display:\n"
            "   name: \n"
            "   width = 640, height = 350\n"
            "   max color = 15, max screens = 2\n"
            "   current working screen: 0, current displayed screen: 0\n");
  EXPECT_EQ(display.screens(), 2);
}

struct SizeCase {
  int width, height;
  int expected_width, expected_height;
};

// Zero or a negative number asks for the screen's own size, separately in each direction: 100 by 0
// gives 100 by 480.
TEST(RasterDisplay, SizeIsTheRequestOrTheWholeScreen) {
  const SizeCase cases[] = {
      {0, 0, 640, 480}, {-3, -1, 640, 480}, {640, 480, 640, 480},
      {100, 0, 100, 480}, {0, 7, 640, 7}, {1, 1, 1, 1},
  };
  for (const SizeCase& c : cases) {
    start_graphics();
    Raster_Display display("sized", c.width, c.height);
    EXPECT_EQ(display.width(), c.expected_width) << c.width;
    EXPECT_EQ(display.height(), c.expected_height) << c.height;
  }
}

TEST(RasterDisplay, OpensAndClosesGraphics) {
  start_graphics();
  {
    Raster_Display display("open", 0, 0);
    EXPECT_TRUE(velmora::testing::graphics_open());
  }
  // The inner block has ended the display's life, so its destructor must have closed graphics by
  // now.
  EXPECT_FALSE(velmora::testing::graphics_open());
}

struct ResizeCase {
  int value;
  // What the setter returns: the new value, or -1 when it is refused.
  int result;
  const char* report;  // empty: none
};

// Both ends of the range are accepted. Here 0 is taken literally, while in the constructor it
// means the whole screen.
TEST(RasterDisplay, WidthAndHeightAcceptOnlyTheScreenRange) {
  start_graphics();
  Raster_Display display("resize", 0, 0);
  const ResizeCase widths[] = {
      {0, 0, ""},
      {640, 640, ""},
      {17, 17, ""},
      {641, -1, "Raster_Display::width(int)\n     Called with illegal width (641)\n"},
      {-1, -1, "Raster_Display::width(int)\n     Called with illegal width (-1)\n"},
  };
  for (const ResizeCase& c : widths) {
    // The cases share one display, so each starts from the size the last one left: the refused 641
    // must leave the 17 set before it.
    const int before = display.width();
    int result = 0;
    auto shown = capture_output([&] { result = display.width(c.value); });
    EXPECT_EQ(result, c.result) << c.value;
    EXPECT_EQ(shown.err, c.report);
    EXPECT_EQ(display.width(), c.result < 0 ? before : c.value);
  }
  const ResizeCase heights[] = {
      {0, 0, ""},
      {480, 480, ""},
      {481, -1, "Raster_Display::height(int)\n     Called with illegal height (481)\n"},
      {-20, -1, "Raster_Display::height(int)\n     Called with illegal height (-20)\n"},
  };
  for (const ResizeCase& c : heights) {
    const int before = display.height();
    int result = 0;
    auto shown = capture_output([&] { result = display.height(c.value); });
    EXPECT_EQ(result, c.result) << c.value;
    EXPECT_EQ(shown.err, c.report);
    EXPECT_EQ(display.height(), c.result < 0 ? before : c.value);
  }
}

TEST(RasterDisplay, PlotAndClearDrawOnTheScreen) {
  start_graphics();
  Raster_Display display("plot", 0, 0);
  display.Plot(3, 4, 12);
  display.Plot(-1, 5, 12);   // off the screen: nothing, no harm
  display.Plot(640, 5, 12);
  EXPECT_EQ(getpixel(3, 4), 12u);
  // Exactly one lit pixel also shows that neither point off the screen was folded onto the
  // opposite edge.
  EXPECT_EQ(velmora::test_support::lit_count(), 1);
  display.Clear();
  EXPECT_EQ(getpixel(3, 4), 0u);
}

}  // namespace
