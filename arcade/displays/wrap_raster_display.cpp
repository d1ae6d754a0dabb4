#include <cstdio>

#include <velmora/graphics.h>

#include "displays.h"

namespace {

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
