#include <cstdio>
#include <typeinfo>

#include <velmora/graphics.h>

#include <displays/displays.h>
#include "midpoint_walk.h"

namespace {

using displays_detail::DecisionStep;
using displays_detail::walk_midpoint;

// The remainder of the 16-bit shifted coordinate: coordinate modulo size for
// every coordinate from -size up; further left it goes negative, off the
// screen. Points near the screen, nearly all of them, skip the division.
int fold(int coordinate, int size) {
  const int shifted = static_cast<std::int16_t>(coordinate + size);
  if (size > 0 && static_cast<unsigned>(shifted) < 2u * static_cast<unsigned>(size)) {
    return shifted < size ? shifted : shifted - size;
  }
  return shifted % size;
}

// The reach of a midpoint walk: from major_start to major_end a step at a
// time, the minor coordinate moving by at most one a step.
struct Walk {
  int major_start, major_end, major_step;
  int minor_start, minor_step_le, minor_step_gt;
};

bool within(int value, int size) {
  return static_cast<unsigned>(value) < static_cast<unsigned>(size);
}

// Whether every pixel of the walk lies on a major_size x minor_size display,
// where fold leaves a coordinate as it is (displays are at most screen-sized,
// far below the 16-bit limit that fold's shift needs). Tested without
// branches: it runs for every line, and lines near an edge come and go.
bool stays_on(const Walk& w, int major_size, int minor_size) {
  const int u0 = static_cast<std::int16_t>(w.major_start);
  const int u1 = static_cast<std::int16_t>(w.major_end);
  const int v0 = static_cast<std::int16_t>(w.minor_start);
  const int steps = (u1 - u0) * w.major_step;  // negative: the walk goes round the plane
  const bool unit_steps = within(w.major_step + 1, 3) & (w.major_step != 0) &
                          within(w.minor_step_le + 1, 3) & within(w.minor_step_gt + 1, 3);
  return unit_steps & (steps >= 0) & within(u0, major_size) & within(u1, major_size) &
         within(v0 - steps, minor_size) & within(v0 + steps, minor_size);
}

}  // namespace

Wrap_Raster_Display::Wrap_Raster_Display(const char* display_name, int width, int height)
    : Raster_Display(display_name, width, height) {}

Wrap_Raster_Display::~Wrap_Raster_Display() = default;

void Wrap_Raster_Display::Plot(int x, int y, int color) {
  // A zero-sized display has nowhere to fold onto.
  if (width_ == 0 || height_ == 0) return;
  putpixel(fold(x, width_), fold(y, height_), color);
}

void Wrap_Raster_Display::Print(const char* title) { Print_Fields(title, "Wrap_Raster_Display:"); }

// Outlines are drawn a pixel at a time, so a display of exactly this class
// binds its own Plot statically; a subclass's Plot still gets every pixel.
// A walk that stays on the display is the common case: folding would change
// none of its pixels, so they go straight to the screen.
void Wrap_Raster_Display::midpoint1(int major_start, int minor_start, int major_end,
                                    int major_step, int minor_step_le, int minor_step_gt, int d,
                                    int d_step_le, int d_step_gt, int color) {
  if (typeid(*this) != typeid(Wrap_Raster_Display)) {
    Raster_Display::midpoint1(major_start, minor_start, major_end, major_step, minor_step_le,
                              minor_step_gt, d, d_step_le, d_step_gt, color);
  } else if (stays_on({major_start, major_end, major_step, minor_start, minor_step_le,
                       minor_step_gt}, width_, height_)) {
    walk_midpoint<DecisionStep::branch>(major_start, minor_start, major_end, major_step,
                                        minor_step_le, minor_step_gt, d, d_step_le, d_step_gt,
                                        [color](int u, int v) { putpixel(u, v, color); });
  } else {
    walk_midpoint<DecisionStep::branch>(
        major_start, minor_start, major_end, major_step, minor_step_le, minor_step_gt, d,
        d_step_le, d_step_gt,
        [this, color](int u, int v) { Wrap_Raster_Display::Plot(u, v, color); });
  }
}

void Wrap_Raster_Display::midpoint2(int major_start, int minor_start, int major_end,
                                    int major_step, int minor_step_le, int minor_step_gt, int d,
                                    int d_step_le, int d_step_gt, int color) {
  if (typeid(*this) != typeid(Wrap_Raster_Display)) {
    Raster_Display::midpoint2(major_start, minor_start, major_end, major_step, minor_step_le,
                              minor_step_gt, d, d_step_le, d_step_gt, color);
  } else if (stays_on({major_start, major_end, major_step, minor_start, minor_step_le,
                       minor_step_gt}, height_, width_)) {
    walk_midpoint<DecisionStep::branch>(major_start, minor_start, major_end, major_step,
                                        minor_step_le, minor_step_gt, d, d_step_le, d_step_gt,
                                        [color](int u, int v) { putpixel(v, u, color); });
  } else {
    walk_midpoint<DecisionStep::branch>(
        major_start, minor_start, major_end, major_step, minor_step_le, minor_step_gt, d,
        d_step_le, d_step_gt,
        [this, color](int u, int v) { Wrap_Raster_Display::Plot(v, u, color); });
  }
}
