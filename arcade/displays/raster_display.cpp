#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <velmora/graphics.h>
#include <velmora/page_writer.h>

#include <displays/displays.h>
#include "midpoint_walk.h"
#include "wrap_fold.h"

namespace {

using displays_detail::Midpoint_Walk;
using displays_detail::walk_midpoint;
using displays_detail::walk_of;

// Sixteen-bit sums and differences, wrapping as the fields do.
std::int16_t wrap16(int value) { return static_cast<std::int16_t>(value); }

// Registration order of the built-in drivers.
const DriverImage* const built_in_drivers[] = {
    &CGA_driver, &EGAVGA_driver, &IBM8514_driver, &Herc_driver, &ATT_driver, &PC3270_driver,
};

}  // namespace

Raster_Display::Raster_Display(const char* display_name, int width, int height)
    : Display_Build(Kind::raster),  // only when this is the class being built
      Display(display_name, width, height),
      graph_driver(0),
      graph_mode(0),
      graph_error(0),
      max_color(0),
      max_screens(0),
      working_screen(0),
      displayed_screen(0) {
  // Graphics must be open before the size checks, because getmaxx, getmaxy and getmaxcolor
  // describe the opened mode. Virtual calls made in a constructor stop at this class, so an
  // override of Open_Graphics or Find_Pages further down is not used here.
  if (Open_Graphics() != 0) {
    std::fprintf(stderr, "Raster_Display::Raster_Display()\n");
    std::fprintf(stderr, "Could not open graphics display\n");
    std::exit(1);
  }
  // The report names the argument as given, which may be null.
  const char* shown_name = display_name != nullptr ? display_name : "(null)";
  if (width <= 0) {
    // getmaxx() is the largest x, not a count: 639 gives a width of 640. A request within range
    // needs no branch, since Display has already stored it.
    width_ = wrap16(getmaxx() + 1);
  } else if (width > getmaxx() + 1) {
    std::fprintf(stderr, "Raster_Display::Raster_Display(char*,int,int)\n");
    std::fprintf(stderr, "      Width of %d unavailable on display %s\n", width, shown_name);
    std::exit(1);
  }
  if (height <= 0) {
    height_ = wrap16(getmaxy() + 1);
  } else if (height > getmaxy() + 1) {
    std::fprintf(stderr, "Raster_Display::Raster_Display(char*,int,int)\n");
    std::fprintf(stderr, "      Height of %d unavailable on display %s\n", height, shown_name);
    std::exit(1);
  }
  max_color = wrap16(getmaxcolor());
  max_screens = wrap16(Find_Pages());
  displayed_screen = working_screen = 0;
}

Raster_Display::~Raster_Display() {
  restorecrtmode();
  closegraph();
}

int Raster_Display::Open_Graphics() {
  for (const DriverImage* driver : built_in_drivers) {
    if (registerbgidriver(driver) < 0) {
      std::fprintf(stderr, "Raster_Display::Open_Graphics()\n");
      std::fprintf(stderr, "  Error registering BGI drivers\n");
      return 1;
    }
  }
  // Zero asks initgraph to detect the hardware. It writes the chosen driver and mode back into
  // these two fields, which Find_Pages reads later.
  graph_driver = 0;
  initgraph(&graph_driver, &graph_mode, "");
  // graphresult clears the error once it is read, so the code is kept for both the test and the
  // message.
  graph_error = wrap16(graphresult());
  if (graph_error != 0) {
    std::fprintf(stderr, "Raster_Display::Open_Graphics()\n");
    std::fprintf(stderr, "  Graphics error: %s\n", grapherrormsg(graph_error));
    return 1;
  }
  return 0;
}

// Needs the driver and mode that Open_Graphics left behind. Mode numbers belong to their driver:
// mode 0 means 4 pages on EGA but 2 on VGA.
int Raster_Display::Find_Pages() {
  switch (graph_driver) {
    case EGA: return graph_mode == 0 ? 4 : 2;
    case HERCMONO: return 2;
    case VGA: return graph_mode == 2 ? 1 : 2;
    default: return 1;
  }
}

int Raster_Display::screens() { return max_screens; }

// Display has a max_color of its own, which its constructor sets to 0. This override reads the
// field declared in Raster_Display instead, so a largest colour of 15 gives 16.
int Raster_Display::colors() { return max_color + 1; }

int Raster_Display::width(int w) {
  // Zero is stored as a real width here, unlike in the constructor, where it selects the whole
  // screen. A refused value leaves the field as it was.
  if (w < 0 || w > getmaxx() + 1) {
    std::fprintf(stderr, "Raster_Display::width(int)\n");
    std::fprintf(stderr, "     Called with illegal width (%d)\n", w);
    return -1;
  }
  width_ = wrap16(w);
  return w;
}

int Raster_Display::height(int h) {
  if (h < 0 || h > getmaxy() + 1) {
    std::fprintf(stderr, "Raster_Display::height(int)\n");
    std::fprintf(stderr, "     Called with illegal height (%d)\n", h);
    return -1;
  }
  height_ = wrap16(h);
  return h;
}

// Clears the whole screen, even when the display is set smaller.
void Raster_Display::Clear() { cleardevice(); }

// Coordinates are not compared with width_ or height_, so the display's size does not clip
// drawing.
void Raster_Display::Plot(int x, int y, int color) { putpixel(x, y, color); }

void Raster_Display::Draw_Line(int x1_in, int y1_in, int x2_in, int y2_in, int color) {
  // The line lives on the 16-bit plane: coordinates and decision values wrap.
  const std::int16_t x1 = wrap16(x1_in), y1 = wrap16(y1_in);
  const std::int16_t x2 = wrap16(x2_in), y2 = wrap16(y2_in);
  if (kind != Kind::other) {
    Own_Line(x1, y1, x2, y2, color);
    return;
  }
  // walk_of would yield this one pixel too, but returning here keeps an overridden midpoint1 from
  // being entered for a single point.
  if (x1 == x2 && y1 == y2) {
    Plot(x1, y1, color);
    return;
  }
  // For (0, 0)-(4, 2) the walk runs along x with d = 0, adding 4 while d <= 0 and -4 while d > 0.
  // It plots (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2).
  const Midpoint_Walk w = walk_of(x1, y1, x2, y2);
  if (w.along_x) {
    midpoint1(w.major_start, w.minor_start, w.major_end, w.major_step, w.minor_step_le,
              w.minor_step_gt, w.d, w.d_step_le, w.d_step_gt, color);
  } else {
    midpoint2(w.major_start, w.minor_start, w.major_end, w.major_step, w.minor_step_le,
              w.minor_step_gt, w.d, w.d_step_le, w.d_step_gt, color);
  }
}

// The kit's own displays: Plot is putpixel, or the fold and putpixel, and
// nobody overrode it or the walks. A line inside the page (and the display,
// where it folds) is stored straight into it; any other is plotted.
void Raster_Display::Own_Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                              int color) {
  const auto [left, right] = std::minmax(x1, x2);
  const auto [top, bottom] = std::minmax(y1, y2);
  if (const Page_Lines page = Lines_Inside(left, top, right, bottom)) {
    page.Draw_Line(x1, y1, x2, y2, color);
    return;
  }
  const bool folds = kind == Kind::wrap;
  const int width = width_, height = height_;
  if (folds && (width == 0 || height == 0)) return;  // nowhere to fold onto
  const velmora::core::PageWriter page = velmora::page_writer();
  if (page.pixels == nullptr) {
    putpixel(x1, y1, color);  // graphics is closed: the classic call reports it
    return;
  }
  // Folded where the display folds, each pixel is stored where putpixel
  // would store it: on the page, or nowhere.
  const std::uint8_t ink = page.masked(color);
  const auto plot = [page, ink, folds, width, height](int x, int y) {
    if (folds) {
      x = displays_detail::fold(x, width);
      y = displays_detail::fold(y, height);
    }
    if (page.holds(x, y, x, y)) *page.at(x, y) = ink;
  };
  const Midpoint_Walk w = walk_of(x1, y1, x2, y2);
  if (w.along_x) {
    walk_midpoint(w, [&plot](int u, int v) { plot(u, v); });
  } else {
    walk_midpoint(w, [&plot](int u, int v) { plot(v, u); });
  }
}

// Only Draw_Line calls these, through the virtual table, for displays
// derived from the kit's: every pixel goes through their Plot.
void Raster_Display::midpoint1(int major_start, int minor_start, int major_end, int major_step,
                               int minor_step_le, int minor_step_gt, int d, int d_step_le,
                               int d_step_gt, int color) {
  walk_midpoint(
      {true, major_start, minor_start, major_end, major_step, minor_step_le, minor_step_gt, d,
       d_step_le, d_step_gt},
      [this, color](int u, int v) { Plot(u, v, color); });
}

void Raster_Display::midpoint2(int major_start, int minor_start, int major_end, int major_step,
                               int minor_step_le, int minor_step_gt, int d, int d_step_le,
                               int d_step_gt, int color) {
  walk_midpoint(
      {false, major_start, minor_start, major_end, major_step, minor_step_le, minor_step_gt, d,
       d_step_le, d_step_gt},
      [this, color](int u, int v) { Plot(v, u, color); });
}

void Raster_Display::Print_Fields(const char* title, const char* header) {
  if (title != nullptr) std::printf("%s\n", title);
  std::printf("%s\n", header);
  std::printf("   name: %s\n", name);
  std::printf("   width = %d, height = %d\n", width_, height_);
  std::printf("   max color = %d, max screens = %d\n", max_color, max_screens);
  std::printf("   current working screen: %d, current displayed screen: %d\n", working_screen,
              displayed_screen);
}

void Raster_Display::Print(const char* title) { Print_Fields(title, "Raster_Display:"); }
