// The built-in line and fill patterns.
#pragma once

#include <array>
#include <cstdint>

namespace velmora::core {

using FillPattern = std::array<std::uint8_t, 8>;

inline constexpr int line_style_count = 5;   // 0..3 built in, 4 the user's
inline constexpr int fill_style_count = 13;  // 0..11 built in, 12 the user's
inline constexpr int user_line_style = 4;
inline constexpr int user_fill_style = 12;

// The 16-bit pattern of line styles 0..3; its top bit is a line's first pixel.
std::uint16_t line_pattern_of(int style);
// The 8x8 pattern of fill styles 0..11 (row y & 7, bit 7 - (x & 7)).
const FillPattern& fill_pattern_of(int style);

}  // namespace velmora::core
