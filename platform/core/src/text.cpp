/*
 * Draws a string of 8x8 glyphs straight into the active page, placed around (x, y) by the text
 * settings and clipped to the screen. Only set glyph bits are stored, so the background shows
 * through.
 */
#include <algorithm>
#include <cstdint>

#include "font8x8.h"
#include "velmora/core/canvas.h"

namespace velmora::core {

void Canvas::out_text(int x, int y, std::string_view text) {
  constexpr std::int64_t cell = 8;
  const std::int64_t width = cell * static_cast<std::int64_t>(text.size());
  std::int64_t left = x;
  if (settings_.text_horizontal == 1) left = x - width / 2;
  // Here x is the last column: three characters at x = 100 start at 77.
  if (settings_.text_horizontal == 2) left = x - width + 1;
  std::int64_t top = y;
  if (settings_.text_vertical == 0) top = y - (cell - 1);
  if (settings_.text_vertical == 1) top = y - cell / 2;

  // Only the cells and rows that reach the screen are visited.
  const std::int64_t first_row = std::max<std::int64_t>(0, -top);
  const std::int64_t last_row = std::min<std::int64_t>(cell - 1, max_y() - top);
  if (first_row > last_row || text.empty()) return;
  // May start one cell early: left = -20 gives 1, though that cell ends at -5. Its column range is
  // then empty, so nothing is drawn.
  const std::int64_t first_char = std::max<std::int64_t>(0, -left / cell - 1);
  const std::int64_t last_char =
      std::min<std::int64_t>(static_cast<std::int64_t>(text.size()) - 1, (max_x() - left) / cell);

  const std::uint8_t color = masked(settings_.color);
  std::uint8_t* pixels = active_pixels();
  for (std::int64_t c = first_char; c <= last_char; ++c) {
    // Through unsigned char, since bytes above 127 may be negative as plain char.
    const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(c)]);
    const GlyphRows& glyph = glyph_of(byte);
    const std::int64_t cell_left = left + c * cell;
    const std::int64_t first_column = std::max<std::int64_t>(0, -cell_left);
    const std::int64_t last_column = std::min<std::int64_t>(cell - 1, max_x() - cell_left);
    for (std::int64_t row = first_row; row <= last_row; ++row) {
      const unsigned bits = glyph[static_cast<std::size_t>(row)];
      if (bits == 0) continue;
      const std::int64_t row_start = (top + row) * mode_.width + cell_left;
      for (std::int64_t column = first_column; column <= last_column; ++column) {
        // Bit 7 is the leftmost column.
        if ((bits >> (7 - column)) & 1u) pixels[row_start + column] = color;
      }
    }
  }
}

}  // namespace velmora::core
