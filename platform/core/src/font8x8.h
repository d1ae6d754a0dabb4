// The 8x8 text font.
#pragma once

#include <array>
#include <cstdint>

namespace velmora::core {

// Eight rows, top first; bit 7 is the leftmost column.
using GlyphRows = std::array<std::uint8_t, 8>;

// The glyph of a byte; printable ASCII 32..126 has one, every other byte a
// blank cell.
const GlyphRows& glyph_of(unsigned char byte);

}  // namespace velmora::core
