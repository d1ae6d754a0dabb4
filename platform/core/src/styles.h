// The built-in line and fill patterns.
#pragma once

#include <array>
#include <cstdint>

#include "velmora/core/draw_styles.h"

namespace velmora::core {

using FillPattern = std::array<std::uint8_t, 8>;

// The 16-bit pattern of a built-in line style; its top bit is a line's first pixel.
std::uint16_t line_pattern_of(LineStyle style);
// The 8x8 pattern of a built-in fill style (row y & 7, bit 7 - (x & 7)).
const FillPattern& fill_pattern_of(FillStyle style);

}  // namespace velmora::core
