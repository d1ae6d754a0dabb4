#include <array>
#include <cstdio>

#include <common/startup.h>
#include "velmora/graphics.h"

namespace {

struct BuiltInDriver {
  const DriverImage* image;
  const char* failure;
};

// IBM8514 is built in too, but only the rock field registers it.
const std::array<BuiltInDriver, 5> drivers{{
    {&CGA_driver, "Error registering CGA driver"},
    {&EGAVGA_driver, "Error registering EGA/VGA driver"},
    {&Herc_driver, "Error registering Herc driver"},
    {&ATT_driver, "Error registering At&t driver"},
    {&PC3270_driver, "Error registering PC 3270 driver"},
}};

}  // namespace

void RegisterDrivers() {
  for (const BuiltInDriver& driver : drivers) {
    if (registerbgidriver(driver.image) < 0) {
      std::puts(driver.failure);
      // Seen at once, before the graphics screen covers the text.
      std::fflush(stdout);
    }
  }
}
