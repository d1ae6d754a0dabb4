#include "cell_writer.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace velmora::backends::terminal {
namespace {

constexpr std::uint32_t unknown = 0xFFFFFFFFu;
constexpr std::string_view upper_half = "\xE2\x96\x80";
constexpr std::string_view lower_half = "\xE2\x96\x84";

// A cursor move made in place and added at once: no string is made and
// dropped for each number.
struct CursorCode {
  char bytes[32] = "\x1b[";
  char* end = bytes + 2;
  void number(int n) { end = std::to_chars(end, bytes + sizeof bytes, n).ptr; }
  void put(char c) { *end++ = c; }
};

}  // namespace

void CellWriter::reset(int columns, Area area, std::span<const core::Rgb> palette, ColorDepth depth) {
  columns_ = columns;
  area_ = area;
  foreground_.clear();
  background_.clear();
  for (const core::Rgb& color : palette) {
    const ColorCode code = color_code(color, depth);
    foreground_.push_back("\x1b[" + code.foreground + "m");
    background_.push_back("\x1b[" + code.background + "m");
  }
  // Erasing fills with the background colour in use: black around the picture.
  clear_ = "\x1b[0;" + color_code({0, 0, 0}, depth).background + "m\x1b[2J";
  shown_.assign(static_cast<std::size_t>(area.columns) * static_cast<std::size_t>(area.rows), unknown);
  clear_pending_ = true;
}

void CellWriter::write(const std::uint8_t* picture, std::string& out) {
  looked_at_.assign(static_cast<std::size_t>(area_.rows), Columns{0, area_.columns});
  write_rows(picture, out);
}

void CellWriter::write(const std::uint8_t* picture, std::span<const core::Rect> parts, std::string& out) {
  if (clear_pending_) {
    write(picture, out);
    return;
  }
  looked_at_.assign(static_cast<std::size_t>(area_.rows), Columns{});
  for (const core::Rect& part : parts) {
    if (part.empty()) continue;
    const int first_row = std::max(0, part.y / 2);
    const int last_row = std::min(area_.rows, (part.y + part.height + 1) / 2);
    const int first = std::max(0, part.x), last = std::min(area_.columns, part.x + part.width);
    for (int row = first_row; row < last_row; ++row) {
      Columns& columns = looked_at_[static_cast<std::size_t>(row)];
      if (columns.first >= columns.last) columns = {first, last};
      else columns = {std::min(columns.first, first), std::max(columns.last, last)};
    }
  }
  write_rows(picture, out);
}

void CellWriter::write_rows(const std::uint8_t* picture, std::string& out) {
  if (clear_pending_) {
    out += clear_;
    clear_pending_ = false;
    cursor_column_ = cursor_row_ = -1;
    foreground_now_ = background_now_ = -1;
  }
  const std::size_t width = static_cast<std::size_t>(area_.columns);
  for (int row = 0; row < area_.rows; ++row) {
    const Columns columns = looked_at_[static_cast<std::size_t>(row)];
    if (columns.first >= columns.last) continue;
    const std::uint8_t* upper = picture + 2 * static_cast<std::size_t>(row) * width;
    const std::uint8_t* lower = upper + width;
    std::uint32_t* shown = shown_.data() + static_cast<std::size_t>(row) * width;
    bool after_change = false;
    const auto last = static_cast<std::size_t>(columns.last);
    std::size_t column = static_cast<std::size_t>(columns.first);
    // Past the columns looked at, only to follow a change.
    for (; column < width && (column < last || after_change); ++column) {
      const std::uint32_t cell = std::uint32_t{upper[column]} << 8 | lower[column];
      const bool changed = shown[column] != cell;
      // A font's block may reach a pixel into the next cell, where it would
      // stay when only its own cell is redrawn: the cell after a change is
      // sent again too, which clears it.
      if (changed || after_change) {
        shown[column] = cell;
        move_to(area_.column + static_cast<int>(column), area_.row + row, out);
        put_cell(upper[column], lower[column], out);
      }
      after_change = changed;
    }
    const int beyond = area_.column + area_.columns;
    if (after_change && column == width && beyond < columns_) {
      move_to(beyond, area_.row + row, out);
      put_cell(0, 0, out);
    }
  }
}

void CellWriter::move_to(int column, int row, std::string& out) {
  if (row == cursor_row_ && column == cursor_column_) return;
  if (row == cursor_row_ && cursor_column_ >= 0 && column > cursor_column_) {
    const int gap = column - cursor_column_;
    CursorCode code;
    if (gap > 1) code.number(gap);
    code.put('C');
    out.append(code.bytes, code.end);
  } else {
    CursorCode code;
    code.number(row + 1);
    code.put(';');
    code.number(column + 1);
    code.put('H');
    out.append(code.bytes, code.end);
  }
  cursor_column_ = column;
  cursor_row_ = row;
}

void CellWriter::set_colors(int foreground, int background, std::string& out) {
  const bool fg = foreground >= 0 && foreground != foreground_now_;
  const bool bg = background >= 0 && background != background_now_;
  if (fg && bg) {
    // One code for both: the foreground's without its end, then the
    // background's without its start.
    const std::string& first = foreground_[static_cast<std::size_t>(foreground)];
    out.append(first, 0, first.size() - 1);
    out += ';';
    out.append(background_[static_cast<std::size_t>(background)], 2);
  } else if (fg) {
    out += foreground_[static_cast<std::size_t>(foreground)];
  } else if (bg) {
    out += background_[static_cast<std::size_t>(background)];
  }
  if (fg) foreground_now_ = foreground;
  if (bg) background_now_ = background;
}

int CellWriter::changes(int foreground, int background) const {
  return (foreground != foreground_now_) + (background != background_now_);
}

// An anti-aliased font's blocks do not cover their part of the cell exactly:
// the background shows at their edges. So a cell of one colour is a blank on
// that background, and in a cell of two the background is colour 0 (what
// every program erases with) where it is one of them, so that what shows at
// the edges is black. Otherwise the half block is the one that needs the
// fewest colour changes: an upper half in top over bottom, or a lower half
// the other way round.
void CellWriter::put_cell(int top, int bottom, std::string& out) {
  if (top == bottom) {
    set_colors(-1, top, out);
    out += ' ';
  } else if (bottom == 0 || (top != 0 && changes(top, bottom) <= changes(bottom, top))) {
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
