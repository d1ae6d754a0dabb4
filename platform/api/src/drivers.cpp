/*
 * Translates between driver image addresses, positions in a fixed table and adapter numbers.
 * Registration turns an address into an index and then into the number it returns, while opening
 * graphics turns a driver number into the index whose registration it checks.
 */
#include "drivers.h"

#include "velmora/graphics.h"

const DriverImage CGA_driver{{CGA, 0}};
const DriverImage EGAVGA_driver{{EGA, VGA}};
const DriverImage IBM8514_driver{{IBM8514, 0}};
const DriverImage Herc_driver{{HERCMONO, 0}};
const DriverImage ATT_driver{{ATT400, 0}};
const DriverImage PC3270_driver{{PC3270, 0}};

namespace velmora::platform {
namespace {

// The position in this table is also the index into the registered and refused flags.
constexpr std::array<const DriverImage*, driver_image_count> images{
    &CGA_driver, &EGAVGA_driver, &IBM8514_driver, &Herc_driver, &ATT_driver, &PC3270_driver,
};

}  // namespace

int image_index(const void* image) {
  for (int i = 0; i < driver_image_count; ++i) {
    if (images[static_cast<std::size_t>(i)] == image) return i;
  }
  return -1;
}

int image_serving(int driver) {
  // DETECT is 0 in the classic API, like an unused slot, so without this test it would match the
  // CGA image's second entry.
  if (driver == DETECT) return -1;
  for (int i = 0; i < driver_image_count; ++i) {
    for (const int served : images[static_cast<std::size_t>(i)]->drivers) {
      if (served == driver) return i;
    }
  }
  return -1;
}

// The image's last adapter: EGAVGA answers as VGA, the adapter it is mostly for.
int registered_number(int index) {
  const auto& drivers = images[static_cast<std::size_t>(index)]->drivers;
  return drivers[1] != 0 ? drivers[1] : drivers[0];
}

}  // namespace velmora::platform
