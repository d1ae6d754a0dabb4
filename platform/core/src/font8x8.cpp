/*
 * Returns one static all-zero glyph for every byte, ignoring its value.
 */
#include "font8x8.h"

namespace velmora::core {

const GlyphRows& glyph_of(unsigned char) {
  static constexpr GlyphRows blank{};
  return blank;
}

}  // namespace velmora::core
