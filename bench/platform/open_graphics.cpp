/*
 * Resets the platform, opens graphics in a detected mode and throws unless that succeeds at 640 x
 * 480.
 */
#include "open_graphics.h"

#include <stdexcept>

#include "velmora/graphics.h"
#include "velmora/testing.h"

namespace velmora::bench {

void open_vga() {
  velmora::testing::Options options;
  options.adapter = "vga";
  options.record_poly_calls = false;  // a program keeps no record either
  velmora::testing::reset(options);
  registerbgidriver(&EGAVGA_driver);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  // The floors hard-code a 640 x 480 page, so another size would compare unequal work.
  if (graphresult() != grOk || getmaxx() != 639 || getmaxy() != 479)
    throw std::runtime_error("VGA graphics did not open");
}

}  // namespace velmora::bench
