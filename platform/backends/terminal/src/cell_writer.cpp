#include "cell_writer.h"

namespace velmora::backends::terminal {
namespace {

constexpr std::uint32_t unknown = 0xFFFFFFFFu;
constexpr const char upper_half[] = "\xE2\x96\x80";
constexpr const char lower_half[] = "\xE2\x96\x84";
constexpr const char full_block[] = "\xE2\x96\x88";

}  // namespace

void CellWriter::reset(int columns, Area area, std::span<const core::Rgb> palette, ColorDepth depth) {
  columns_ = columns;
  area_ = area;
  foreground_.clear();
  background_.clear();
  for (const core::Rgb& color : palette) {
    ColorCode code = color_code(color, depth);
    foreground_.push_back(std::move(code.foreground));
    background_.push_back(std::move(code.background));
  }
  // Erasing fills with the background colour in use: black around the picture.
  clear_ = "\x1b[0;" + color_code({0, 0, 0}, depth).background + "m\x1b[2J";
  shown_.assign(static_cast<std::size_t>(area.columns) * static_cast<std::size_t>(area.rows), unknown);
  clear_pending_ = true;
}

void CellWriter::write(const std::uint8_t* picture, std::string& out) {
  if (clear_pending_) {
    out += clear_;
    clear_pending_ = false;
    cursor_column_ = cursor_row_ = -1;
    foreground_now_ = background_now_ = -1;
  }
  const std::size_t width = static_cast<std::size_t>(area_.columns);
  for (int row = 0; row < area_.rows; ++row) {
    const std::uint8_t* upper = picture + 2 * static_cast<std::size_t>(row) * width;
    const std::uint8_t* lower = upper + width;
    std::uint32_t* shown = shown_.data() + static_cast<std::size_t>(row) * width;
    for (std::size_t column = 0; column < width; ++column) {
      const std::uint32_t cell = std::uint32_t{upper[column]} << 8 | lower[column];
      if (shown[column] == cell) continue;
      shown[column] = cell;
      move_to(area_.column + static_cast<int>(column), area_.row + row, out);
      put_cell(upper[column], lower[column], out);
    }
  }
}

void CellWriter::move_to(int column, int row, std::string& out) {
  if (row == cursor_row_ && column == cursor_column_) return;
  if (row == cursor_row_ && cursor_column_ >= 0 && column > cursor_column_) {
    const int gap = column - cursor_column_;
    out += "\x1b[";
    if (gap > 1) out += std::to_string(gap);
    out += 'C';
  } else {
    out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  }
  cursor_column_ = column;
  cursor_row_ = row;
}

void CellWriter::set_colors(int foreground, int background, std::string& out) {
  const bool fg = foreground >= 0 && foreground != foreground_now_;
  const bool bg = background >= 0 && background != background_now_;
  if (!fg && !bg) return;
  out += "\x1b[";
  if (fg) out += foreground_[static_cast<std::size_t>(foreground)];
  if (fg && bg) out += ';';
  if (bg) out += background_[static_cast<std::size_t>(background)];
  out += 'm';
  if (fg) foreground_now_ = foreground;
  if (bg) background_now_ = background;
}

int CellWriter::changes(int foreground, int background) const {
  return (foreground != foreground_now_) + (background != background_now_);
}

// Picks the glyph that needs the fewest colour changes: an upper half block
// in top over bottom, a lower half block the other way round, and for a cell
// of one colour a blank or a full block.
void CellWriter::put_cell(int top, int bottom, std::string& out) {
  if (top == bottom) {
    if (background_now_ == top) {
      out += ' ';
    } else if (foreground_now_ == top) {
      out += full_block;
    } else {
      set_colors(-1, top, out);
      out += ' ';
    }
  } else if (changes(top, bottom) <= changes(bottom, top)) {
    set_colors(top, bottom, out);
    out += upper_half;
  } else {
    set_colors(bottom, top, out);
    out += lower_half;
  }
  ++cursor_column_;
  // At the last column the cursor waits to wrap: where it is, is not known.
  if (cursor_column_ >= columns_) cursor_column_ = cursor_row_ = -1;
}

}  // namespace velmora::backends::terminal
