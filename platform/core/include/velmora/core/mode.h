// The adapters' graphics modes: size, colours, pages and pixel shape.
#pragma once

#include <span>

namespace velmora::core {

struct Mode {
  int driver;           // driver number (1 CGA, 3 EGA, 6 IBM8514, 7 HERC, 8 ATT, 9 VGA, 10 PC3270)
  int number;           // mode number within the driver
  int width;
  int height;
  int colors;           // 2, 4, 16 or 256
  int pages;
  double pixel_aspect;  // how many times taller than wide a pixel was on its monitor
  const char* name;
};

// Every mode of a driver, in mode-number order; empty for an unknown driver.
std::span<const Mode> modes_of(int driver);
// nullptr when the driver has no such mode.
const Mode* find_mode(int driver, int number);
// The mode detection chooses: the driver's highest-resolution mode.
const Mode* detected_mode(int driver);

}  // namespace velmora::core
