#include <cstdio>

#include <velmora/graphics.h>

#include "displays.h"

Wrap_Raster_Display::Wrap_Raster_Display(const char* display_name, int width, int height)
    : Raster_Display(display_name, width, height) {}

Wrap_Raster_Display::~Wrap_Raster_Display() = default;

void Wrap_Raster_Display::Plot(int x, int y, int color) {
  // A zero-sized display has nowhere to fold onto.
  if (width_ == 0 || height_ == 0) return;
  // The remainder of the 16-bit shifted coordinate: x modulo the width for
  // every x from -width up; further left it goes negative and off the screen.
  const int xw = static_cast<std::int16_t>(x + width_) % width_;
  const int yw = static_cast<std::int16_t>(y + height_) % height_;
  putpixel(xw, yw, color);
}

void Wrap_Raster_Display::Print(const char* title) { Print_Fields(title, "Wrap_Raster_Display:"); }
