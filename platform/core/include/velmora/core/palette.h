// The default colours of each colour count.
#pragma once

#include <cstdint>
#include <span>

namespace velmora::core {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// colors entries: the standard 16-colour palette for 16 colours (and the first
// 16 of 256), black and white for 2, a fixed four-colour set for 4.
std::span<const Rgb> default_palette(int colors);

}  // namespace velmora::core
