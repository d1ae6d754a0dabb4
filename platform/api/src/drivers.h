// The six built-in driver images and the adapters each one serves.
#pragma once

#include <array>

struct DriverImage {
  std::array<int, 2> drivers;  // driver numbers it serves; 0 for none
};

namespace velmora::platform {

constexpr int driver_image_count = 6;
using DriverFlags = std::array<bool, driver_image_count>;

// Which images registerbgidriver has taken, and which it will refuse next.
struct Drivers {
  DriverFlags registered{};
  DriverFlags refused{};  // the next registration fails
};

// Index of a built-in image, or -1 for any other address.
int image_index(const void* image);
// Index of the image that serves a driver number, or -1.
int image_serving(int driver);
// The number registerbgidriver returns for an image.
int registered_number(int index);

}  // namespace velmora::platform
