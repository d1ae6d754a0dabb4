// Turns a picture of half-block cells into the bytes that show it: only the
// cells that changed since the last write, with as few cursor moves and
// colour changes as the order of the cells allows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cell_fit.h"
#include "color_codes.h"
#include "velmora/core/changed_region.h"
#include "velmora/core/palette.h"

namespace velmora::backends::terminal {

class CellWriter {
 public:
  // A new layout: the terminal is columns cells wide, the picture goes in
  // area, in these colours. The next write clears the screen to black and
  // sends every cell.
  void reset(int columns, Area area, std::span<const core::Rgb> palette, ColorDepth depth);
  // picture: 2 * area.rows rows of area.columns colour numbers; each cell
  // shows two of its rows, the upper as the foreground of an upper half block.
  void write(const std::uint8_t* picture, std::string& out);
  // The same, where only the picture's pixels in parts may have changed:
  // only the cells over them are looked at.
  void write(const std::uint8_t* picture, std::span<const core::Rect> parts, std::string& out);

 private:
  // Columns [first, last) of one row that may have changed.
  struct Columns {
    int first = 0, last = 0;
  };
  void write_rows(const std::uint8_t* picture, std::string& out);
  void move_to(int column, int row, std::string& out);
  void set_colors(int foreground, int background, std::string& out);
  void put_cell(int top, int bottom, std::string& out);
  // How many of the two colours would have to be set.
  int changes(int foreground, int background) const;

  int columns_ = 0;
  Area area_{};
  // By colour number, whole: the code that sets the foreground, or the
  // background.
  std::vector<std::string> foreground_, background_;
  std::string clear_;
  std::vector<std::uint32_t> shown_;  // top << 8 | bottom; unknown after a reset
  std::vector<Columns> looked_at_;    // by row, for the write under way
  bool clear_pending_ = true;
  // What the terminal has now; -1 when not known.
  int cursor_column_ = -1, cursor_row_ = -1;
  int foreground_now_ = -1, background_now_ = -1;
};

}  // namespace velmora::backends::terminal
