/*
 * Checks that a display whose edges join shows a pixel beyond one edge at the opposite one. The
 * tests draw through Plot, Draw_Line or a whole shape, then compare the set of lit screen points
 * with a set worked out beforehand. The screen is shared, so the fixture resets it before each
 * test and the loops over cases clear it between them. Two subclasses show where the folding
 * happens: Draw_Line hands on raw coordinates, and the display's own Plot folds them.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>
#include <utility>

#include <velmora/graphics.h>
#include <velmora/testing.h>

#include <sprites/asterlib.h>
#include "captured_output.h"
#include <displays/displays.h>
#include "velmora/test_support/screen.h"

namespace {

using Lit = std::set<std::pair<int, int>>;

using velmora::test_support::lit_points;

class WrapDisplay : public ::testing::Test {
 protected:
  // Pixels left by an earlier test would otherwise turn up in lit_points.
  void SetUp() override { velmora::testing::reset({}); }
};

struct PlotCase {
  int x, y;
  Lit expected;
};

// Past the far edge a coordinate may fold more than once (1300 - 2 * 640 = 20), but a negative one
// folds only within one screen: -640 gives 0, while -700 and -481 light nothing.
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
    EXPECT_EQ(lit_points(), c.expected) << c.x << "," << c.y;
  }
}

TEST_F(WrapDisplay, LineLeavingTheRightEdgeContinuesAtTheLeft) {
  Wrap_Raster_Display display(nullptr, 0, 0);
  display.Draw_Line(630, 10, 650, 10, 7);
  // The line has 21 pixels: 10 from 630 to 639, and 11 from 640 to 650 that fold to 0 to 10.
  Lit expected;
  for (int x = 630; x <= 639; ++x) expected.insert({x, 10});
  for (int x = 0; x <= 10; ++x) expected.insert({x, 10});
  EXPECT_EQ(lit_points(), expected);
}

struct EdgeLine {
  int x1, y1, x2, y2;
  Lit expected;
};

TEST_F(WrapDisplay, LinesAtTheEdgesLightExactlyTheirFoldedPixels) {
  // The third line passes through (1,-1) and (0,-2), which fold to rows 479 and 478.
  const EdgeLine cases[] = {
      {637, 5, 639, 5, {{637, 5}, {638, 5}, {639, 5}}},
      {637, 5, 640, 5, {{637, 5}, {638, 5}, {639, 5}, {0, 5}}},
      {2, 0, 0, -2, {{2, 0}, {1, 479}, {0, 478}}},
      {10, 477, 12, 479, {{10, 477}, {11, 478}, {12, 479}}},
      {10, 477, 13, 480, {{10, 477}, {11, 478}, {12, 479}, {13, 0}}},
      // could reach row 483, and stays on the bottom rows
      {5, 479, 9, 478, {{5, 479}, {6, 479}, {7, 479}, {8, 478}, {9, 478}}},
      {0, 0, 0, 0, {{0, 0}}},
      {-1, 240, -1, 241, {{639, 240}, {639, 241}}},
  };
  Wrap_Raster_Display display(nullptr, 0, 0);
  for (const EdgeLine& c : cases) {
    display.Clear();
    display.Draw_Line(c.x1, c.y1, c.x2, c.y2, 6);
    EXPECT_EQ(lit_points(), c.expected)
        << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")";
  }
}

// Records what Draw_Line hands to Plot, drawing nothing.
class PlotLog : public Wrap_Raster_Display {
 public:
  PlotLog() : Wrap_Raster_Display("log", 0, 0) {}
  void Plot(int x, int y, int) override { plotted.push_back({x, y}); }
  // In call order, and growing from line to line until the caller clears it.
  std::vector<std::pair<int, int>> plotted;
};

TEST_F(WrapDisplay, ASubclassPlotGetsEveryPixelUnfolded) {
  PlotLog display;
  display.Draw_Line(638, 1, 641, 2, 9);
  EXPECT_EQ(display.plotted, (std::vector<std::pair<int, int>>{{638, 1}, {639, 1}, {640, 2}, {641, 2}}));
  EXPECT_EQ(lit_points(), Lit{});
}

TEST_F(WrapDisplay, ASubclassKeepingPlotStillFolds) {
  // Draw_Line reaches the inherited Plot here, so 640 and 641 light columns 0 and 1.
  class Derived : public Wrap_Raster_Display {
   public:
    Derived() : Wrap_Raster_Display("derived", 0, 0) {}
  } display;
  display.Draw_Line(638, 1, 641, 2, 9);
  EXPECT_EQ(lit_points(), (Lit{{638, 1}, {639, 1}, {0, 2}, {1, 2}}));
}

// Short lines about the edges and corners, on and off the screen: the lit
// pixels are those handed to Plot, folded by hand.
TEST_F(WrapDisplay, ShortLinesNearTheEdgesLightTheirFoldedPlots) {
  PlotLog log;
  Wrap_Raster_Display display(nullptr, 0, 0);
  // The fixed seed repeats the engine's sequence, so a failing line comes back on the next run.
  std::mt19937 random(11);
  // Together these keep x within -26 to 666 and y within -26 to 506, so no negative coordinate is
  // more than one screen away, where Plot would light nothing.
  std::uniform_int_distribution<int> near_edge(-14, 14), reach(-12, 12), corner(0, 3);
  for (int i = 0; i < 3000; ++i) {
    const int k = corner(random);
    // Bit 0 of k picks the right edge and bit 1 the bottom one, so 3 is the bottom right corner.
    const int x = (k & 1 ? 640 : 0) + near_edge(random), y = (k & 2 ? 480 : 0) + near_edge(random);
    const int x2 = x + reach(random), y2 = y + reach(random);
    log.plotted.clear();
    log.Draw_Line(x, y, x2, y2, 5);
    Lit expected;
    // The remainder of a negative number is negative in C++, hence the added size: -3 % 640 is -3,
    // and -3 + 640 gives 637.
    for (const auto& [px, py] : log.plotted) expected.insert({(px % 640 + 640) % 640, (py % 480 + 480) % 480});
    display.Clear();
    display.Draw_Line(x, y, x2, y2, 5);
    ASSERT_EQ(lit_points(), expected) << "(" << x << "," << y << ") to (" << x2 << "," << y2 << ")";
  }
}

TEST_F(WrapDisplay, OutlineAcrossACornerIsErasedCompletely) {
  Wrap_Raster_Display display(nullptr, 0, 0);
  Big_Rock rock(9);
  rock.Appear(&display, 3, 475);
  const Lit drawn = lit_points();
  // The outline lies on both sides of both edges.
  auto any = [&](auto predicate) {
    for (const auto& p : drawn) {
      if (predicate(p.first, p.second)) return true;
    }
    return false;
  };
  // Without these four checks a rock that crossed no edge could still pass the erasing test below.
  EXPECT_TRUE(any([](int x, int) { return x < 30; }));
  EXPECT_TRUE(any([](int x, int) { return x > 610; }));
  EXPECT_TRUE(any([](int, int y) { return y < 30; }));
  EXPECT_TRUE(any([](int, int y) { return y > 450; }));
  EXPECT_TRUE(drawn.count({3, 15}));     // the bottom corner (0,20) from y 495
  EXPECT_TRUE(drawn.count({623, 475}));  // the left corner (-20,0) from x -17
  // Erasing takes the same position as drawing, so it has to fold to the very same pixels.
  rock.Vanish(&display, 3, 475);
  EXPECT_EQ(lit_points(), Lit{});
}

TEST_F(WrapDisplay, ZeroSizedDisplayDrawsNothing) {
  Wrap_Raster_Display display(nullptr, 0, 0);
  // Setting a size of 0 is taken literally, unlike a 0 given to the constructor, which stands for
  // the full 640 by 480.
  ASSERT_EQ(display.width(0), 0);
  display.Plot(5, 5, 15);
  display.Draw_Line(0, 0, 30, 30, 15);
  EXPECT_EQ(lit_points(), Lit{});
  // With the width back at 640, the height alone is zero, so each size is tested by itself.
  ASSERT_EQ(display.width(640), 640);
  ASSERT_EQ(display.height(0), 0);
  display.Plot(5, 5, 15);
  EXPECT_EQ(lit_points(), Lit{});
}

TEST_F(WrapDisplay, SmallerDisplayWrapsAtItsOwnSize) {
  Wrap_Raster_Display display(nullptr, 100, 50);
  // On 100 by 50 pixels, -1 folds to 99 and 50 folds to 0.
  display.Plot(-1, 50, 3);
  EXPECT_EQ(lit_points(), (Lit{{99, 0}}));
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
