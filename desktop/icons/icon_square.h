// The square of a program's frame its icon shows: around everything drawn
// (every colour but 0, the background), with a margin, inside the page.
#pragma once

#include <cstdint>
#include <span>

namespace velmora::desktop {

struct Square {
  int x = 0;
  int y = 0;
  int side = 0;
  friend bool operator==(const Square&, const Square&) = default;
};

// At least smallest pixels a side, as far as the page allows; a page with
// nothing drawn gives its centre.
Square icon_square(std::span<const std::uint8_t> page, int width, int height, int smallest);

}  // namespace velmora::desktop
