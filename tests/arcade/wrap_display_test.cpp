#include <gtest/gtest.h>

#include <set>
#include <utility>

#include <velmora/graphics.h>
#include <velmora/testing.h>

#include "asterlib.h"
#include "captured_output.h"
#include "displays.h"

namespace {

using Lit = std::set<std::pair<int, int>>;

Lit lit_pixels() {
  const auto pixels = velmora::testing::page_pixels(0);
  Lit lit;
  const int width = getmaxx() + 1;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] != 0) lit.insert({static_cast<int>(i) % width, static_cast<int>(i) / width});
  }
  return lit;
}

class WrapDisplay : public ::testing::Test {
 protected:
  void SetUp() override { velmora::testing::reset({}); }
};

struct PlotCase {
  int x, y;
  Lit expected;
};

TEST_F(WrapDisplay, PlotFoldsCoordinatesOntoTheScreen) {
  const PlotCase cases[] = {
      {-1, -1, {{639, 479}}}, {640, 480, {{0, 0}}},  {1300, 5, {{20, 5}}},
      {-640, 0, {{0, 0}}},    {-700, 0, {}},          {5, -481, {}},
      {639, 479, {{639, 479}}}, {0, 960, {{0, 0}}},
  };
  Wrap_Raster_Display display(nullptr, 0, 0);
  for (const PlotCase& c : cases) {
    display.Clear();
    display.Plot(c.x, c.y, 11);
    EXPECT_EQ(lit_pixels(), c.expected) << c.x << "," << c.y;
  }
}

TEST_F(WrapDisplay, LineLeavingTheRightEdgeContinuesAtTheLeft) {
  Wrap_Raster_Display display(nullptr, 0, 0);
  display.Draw_Line(630, 10, 650, 10, 7);
  Lit expected;
  for (int x = 630; x <= 639; ++x) expected.insert({x, 10});
  for (int x = 0; x <= 10; ++x) expected.insert({x, 10});
  EXPECT_EQ(lit_pixels(), expected);
}

TEST_F(WrapDisplay, OutlineAcrossACornerIsErasedCompletely) {
  Wrap_Raster_Display display(nullptr, 0, 0);
  Big_Rock rock(9);
  rock.Appear(&display, 3, 475);
  const Lit drawn = lit_pixels();
  // The outline lies on both sides of both edges.
  auto any = [&](auto predicate) {
    for (const auto& p : drawn) {
      if (predicate(p.first, p.second)) return true;
    }
    return false;
  };
  EXPECT_TRUE(any([](int x, int) { return x < 30; }));
  EXPECT_TRUE(any([](int x, int) { return x > 610; }));
  EXPECT_TRUE(any([](int, int y) { return y < 30; }));
  EXPECT_TRUE(any([](int, int y) { return y > 450; }));
  EXPECT_TRUE(drawn.count({3, 15}));     // the bottom corner (0,20) from y 495
  EXPECT_TRUE(drawn.count({623, 475}));  // the left corner (-20,0) from x -17
  rock.Vanish(&display, 3, 475);
  EXPECT_EQ(lit_pixels(), Lit{});
}

TEST_F(WrapDisplay, ZeroSizedDisplayDrawsNothing) {
  Wrap_Raster_Display display(nullptr, 0, 0);
  ASSERT_EQ(display.width(0), 0);
  display.Plot(5, 5, 15);
  display.Draw_Line(0, 0, 30, 30, 15);
  EXPECT_EQ(lit_pixels(), Lit{});
  ASSERT_EQ(display.width(640), 640);
  ASSERT_EQ(display.height(0), 0);
  display.Plot(5, 5, 15);
  EXPECT_EQ(lit_pixels(), Lit{});
}

TEST_F(WrapDisplay, SmallerDisplayWrapsAtItsOwnSize) {
  Wrap_Raster_Display display(nullptr, 100, 50);
  display.Plot(-1, 50, 3);
  EXPECT_EQ(lit_pixels(), (Lit{{99, 0}}));
}

TEST_F(WrapDisplay, PrintNamesTheWrapClass) {
  Wrap_Raster_Display display("wrap", 0, 0);
  auto shown = capture_output([&] { display.Print("t"); });
  EXPECT_EQ(shown.out,
            "t\n"
            "Wrap_Raster_Display:\n"
            "   name: wrap\n"
            "   width = 640, height = 480\n"
            "   max color = 15, max screens = 1\n"
            "   current working screen: 0, current displayed screen: 0\n");
}

}  // namespace
