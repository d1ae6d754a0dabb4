#include <cstdio>

#include <velmora/graphics.h>

#include <displays/displays.h>
#include "wrap_fold.h"

using displays_detail::fold;

Wrap_Raster_Display::Wrap_Raster_Display(const char* display_name, int width, int height)
    : Display_Build(Kind::wrap),  // only when this is the class being built
      Raster_Display(display_name, width, height) {}

Wrap_Raster_Display::~Wrap_Raster_Display() = default;

void Wrap_Raster_Display::Plot(int x, int y, int color) {
  // A zero-sized display has nowhere to fold onto.
  if (width_ == 0 || height_ == 0) return;
  putpixel(fold(x, width_), fold(y, height_), color);
}

void Wrap_Raster_Display::Print(const char* title) { Print_Fields(title, "Wrap_Raster_Display:"); }
