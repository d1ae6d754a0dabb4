// Lines and outlines of the kit's displays where their pixels go straight
// into the page and where they do not: inside the page, across each of its
// edges, wholly off it, on a display smaller than the page, on either page,
// and through a derived display whose Plot must still see every pixel.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include <velmora/graphics.h>
#include <velmora/testing.h>

#include <displays/displays.h>
#include "velmora/test_support/screen.h"
#include <sprites/visuals.h>

namespace {

using Lit = std::set<std::pair<int, int>>;
using Pixels = std::vector<std::pair<int, int>>;
using velmora::test_support::lit_points;

enum class Kind { raster, wrap };

// A derived display that draws nothing and keeps every pixel its Plot gets.
class Plot_Recorder : public Wrap_Raster_Display {
 public:
  Plot_Recorder() : Wrap_Raster_Display(nullptr, 0, 0) {}
  void Plot(int x, int y, int) override { seen.emplace_back(x, y); }
  Pixels seen;
};

// Every case opens the EGA's 640 x 350 mode, which has two pages.
void reset_to_ega() {
  velmora::testing::Options options;
  options.adapter = "ega";
  velmora::testing::reset(options);
}

class PageLines : public ::testing::Test {
 protected:
  void SetUp() override { reset_to_ega(); }
};

struct LineCase {
  const char* what;
  Kind kind;
  int width, height;  // of the display; 0 is the page's
  int page;
  int x1, y1, x2, y2;
  Lit expected;  // on that page; the other stays blank
};

// (0, 0)-(4, 1) plots (0, 0) (1, 0) (2, 0) (3, 1) (4, 1); (0, 0)-(1, 4)
// plots (0, 0) (0, 1) (0, 2) (1, 3) (1, 4). The cases move those two.
const LineCase line_cases[] = {
    {"inside", Kind::raster, 0, 0, 0, 10, 10, 14, 11,
     {{10, 10}, {11, 10}, {12, 10}, {13, 11}, {14, 11}}},
    {"inside", Kind::wrap, 0, 0, 0, 10, 10, 14, 11,
     {{10, 10}, {11, 10}, {12, 10}, {13, 11}, {14, 11}}},
    {"across the left edge", Kind::raster, 0, 0, 0, -2, 5, 2, 6, {{0, 5}, {1, 6}, {2, 6}}},
    {"across the left edge", Kind::wrap, 0, 0, 0, -2, 5, 2, 6,
     {{638, 5}, {639, 5}, {0, 5}, {1, 6}, {2, 6}}},
    {"across the right edge", Kind::raster, 0, 0, 0, 637, 20, 641, 21,
     {{637, 20}, {638, 20}, {639, 20}}},
    {"across the right edge", Kind::wrap, 0, 0, 0, 637, 20, 641, 21,
     {{637, 20}, {638, 20}, {639, 20}, {0, 21}, {1, 21}}},
    {"across the top edge", Kind::raster, 0, 0, 0, 30, -2, 31, 2, {{30, 0}, {31, 1}, {31, 2}}},
    {"across the top edge", Kind::wrap, 0, 0, 0, 30, -2, 31, 2,
     {{30, 348}, {30, 349}, {30, 0}, {31, 1}, {31, 2}}},
    {"across the bottom edge", Kind::raster, 0, 0, 0, 40, 347, 41, 351,
     {{40, 347}, {40, 348}, {40, 349}}},
    {"across the bottom edge", Kind::wrap, 0, 0, 0, 40, 347, 41, 351,
     {{40, 347}, {40, 348}, {40, 349}, {41, 0}, {41, 1}}},
    {"wholly right of the page", Kind::raster, 0, 0, 0, 700, 10, 704, 11, {}},
    {"wholly right of the page", Kind::wrap, 0, 0, 0, 700, 10, 704, 11,
     {{60, 10}, {61, 10}, {62, 10}, {63, 11}, {64, 11}}},
    {"wholly far left, where folding goes negative", Kind::wrap, 0, 0, 0, -1000, 5, -996, 6, {}},
    {"wholly above the page", Kind::raster, 0, 0, 0, 30, -9, 31, -5, {}},
    // A raster display plots on the page whatever its own size...
    {"past a smaller display", Kind::raster, 100, 50, 0, 97, 10, 101, 11,
     {{97, 10}, {98, 10}, {99, 10}, {100, 11}, {101, 11}}},
    // ...a wrap display folds onto its own size.
    {"across a smaller display's right edge", Kind::wrap, 100, 50, 0, 97, 10, 101, 11,
     {{97, 10}, {98, 10}, {99, 10}, {0, 11}, {1, 11}}},
    {"across a smaller display's bottom edge", Kind::wrap, 100, 50, 0, 10, 47, 11, 51,
     {{10, 47}, {10, 48}, {10, 49}, {11, 0}, {11, 1}}},
    {"inside a smaller display", Kind::wrap, 100, 50, 0, 10, 10, 14, 11,
     {{10, 10}, {11, 10}, {12, 10}, {13, 11}, {14, 11}}},
    {"inside, on the second page", Kind::raster, 0, 0, 1, 10, 10, 14, 11,
     {{10, 10}, {11, 10}, {12, 10}, {13, 11}, {14, 11}}},
    {"across an edge, on the second page", Kind::wrap, 0, 0, 1, 637, 20, 641, 21,
     {{637, 20}, {638, 20}, {639, 20}, {0, 21}, {1, 21}}},
    {"one point", Kind::wrap, 0, 0, 0, 639, 349, 639, 349, {{639, 349}}},
};

TEST_F(PageLines, LinesLightExactlyTheirPixels) {
  for (const LineCase& c : line_cases) {
    SCOPED_TRACE(testing::Message() << c.what << (c.kind == Kind::raster ? ", raster" : ", wrap"));
    reset_to_ega();
    Raster_Display* display = c.kind == Kind::raster
                                  ? new Raster_Display(nullptr, c.width, c.height)
                                  : new Wrap_Raster_Display(nullptr, c.width, c.height);
    setactivepage(c.page);
    display->Draw_Line(c.x1, c.y1, c.x2, c.y2, 5);
    EXPECT_EQ(lit_points(c.page), c.expected);
    EXPECT_EQ(lit_points(1 - c.page), Lit{});
    // Drawn again from the other end in colour 0, the line is gone.
    display->Draw_Line(c.x2, c.y2, c.x1, c.y1, 0);
    EXPECT_EQ(lit_points(c.page), Lit{});
    delete display;
  }
}

// A derived display's Plot gets every pixel, on the page or off it, in
// the order of the walk from the first end point.
TEST_F(PageLines, ADerivedPlotReceivesEveryPixelInOrder) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  };
  const Case cases[] = {
      {10, 10, 14, 11, {{10, 10}, {11, 10}, {12, 10}, {13, 11}, {14, 11}}},
      {14, 11, 10, 10, {{14, 11}, {13, 11}, {12, 10}, {11, 10}, {10, 10}}},
      {-2, 5, 2, 6, {{-2, 5}, {-1, 5}, {0, 5}, {1, 6}, {2, 6}}},
      {30, -2, 31, 2, {{30, -2}, {30, -1}, {30, 0}, {31, 1}, {31, 2}}},
      {700, 10, 700, 10, {{700, 10}}},
  };
  Plot_Recorder display;
  Display* through_base = &display;
  for (const Case& c : cases) {
    display.seen.clear();
    through_base->Draw_Line(c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(display.seen, c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
  EXPECT_EQ(lit_points(), Lit{});
}

// The list walks its points in the reverse order of adding.
Point_List* listed(Point (&corners)[4]) {
  auto* list = new Point_List;  // the shape's from here on
  for (Point& p : corners) list->Add_element(&p);
  return list;
}

// A square outline of side 5, walked from its top left corner clockwise.
class Square {
  Point corners_[4] = {{-2, 2}, {2, 2}, {2, -2}, {-2, -2}};

 public:
  Vector_Shape shape{6, 3, "square", listed(corners_)};
};

// The border of the 5 x 5 square centred on (x, y), each pixel moved by
// fold (which leaves it where it is or says it is not shown).
template <typename Fold>
Lit square_at(int x, int y, Fold fold) {
  Lit lit;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (dx != -2 && dx != 2 && dy != -2 && dy != 2) continue;
      int px = x + dx, py = y + dy;
      if (fold(px, py)) lit.insert({px, py});
    }
  }
  return lit;
}

struct OutlineCase {
  const char* what;
  Kind kind;
  int width, height;
  int x, y;
};

const OutlineCase outline_cases[] = {
    {"inside", Kind::raster, 0, 0, 100, 100},
    {"inside", Kind::wrap, 0, 0, 100, 100},
    {"across the left edge", Kind::raster, 0, 0, 1, 100},
    {"across the left edge", Kind::wrap, 0, 0, 1, 100},
    {"across the top left corner", Kind::wrap, 0, 0, 0, 0},
    {"across the bottom right corner", Kind::wrap, 0, 0, 639, 349},
    {"across the bottom right corner", Kind::raster, 0, 0, 639, 349},
    {"wholly off the page", Kind::raster, 0, 0, 700, 100},
    {"wholly off the page", Kind::wrap, 0, 0, 700, 100},
    {"across a smaller display's corner", Kind::wrap, 100, 50, 99, 49},
    {"past a smaller display", Kind::raster, 100, 50, 99, 49},
};

TEST_F(PageLines, OutlinesLightTheirBorderAndVanishWithoutTrace) {
  for (const OutlineCase& c : outline_cases) {
    SCOPED_TRACE(testing::Message() << c.what << (c.kind == Kind::raster ? ", raster" : ", wrap"));
    reset_to_ega();
    Raster_Display* display = c.kind == Kind::raster
                                  ? new Raster_Display(nullptr, c.width, c.height)
                                  : new Wrap_Raster_Display(nullptr, c.width, c.height);
    const int w = display->width(), h = display->height();
    Lit expected;
    if (c.kind == Kind::raster) {
      expected = square_at(c.x, c.y, [](int& px, int& py) {
        return px >= 0 && px < 640 && py >= 0 && py < 350;
      });
    } else {
      expected = square_at(c.x, c.y, [w, h](int& px, int& py) {
        px = (px % w + w) % w;  // the square is never far enough off to go negative
        py = (py % h + h) % h;
        return true;
      });
    }
    Square square;
    square.shape.Appear(display, c.x, c.y);
    EXPECT_EQ(lit_points(), expected);
    square.shape.Vanish(display, c.x, c.y);
    EXPECT_EQ(lit_points(), Lit{});
    delete display;
  }
}

// Every pixel of an outline still reaches a derived display's Plot, line
// by line in the order of the corners.
TEST_F(PageLines, OutlinesOnADerivedDisplayGoThroughItsPlot) {
  Plot_Recorder display;
  Square square;
  square.shape.Appear(&display, 10, 10);
  const Pixels expected{
      {8, 8},   {9, 8},   {10, 8},  {11, 8},  {12, 8},    // top, left to right
      {12, 8},  {12, 9},  {12, 10}, {12, 11}, {12, 12},   // right, downwards
      {12, 12}, {11, 12}, {10, 12}, {9, 12},  {8, 12},    // bottom, right to left
      {8, 12},  {8, 11},  {8, 10},  {8, 9},   {8, 8},     // left, upwards
  };
  EXPECT_EQ(display.seen, expected);
  EXPECT_EQ(lit_points(), Lit{});
}

}  // namespace
