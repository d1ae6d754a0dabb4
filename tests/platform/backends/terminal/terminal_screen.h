// A small terminal of our own for the tests: it takes the bytes the backend
// sends (or what tmux capture-pane -e prints) and keeps the cells, so a test
// can read which colours each cell shows in its upper and lower half.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::terminal_test {

struct Color {
  enum class Kind { unset, indexed, rgb };
  Kind kind = Kind::unset;
  int index = 0;              // indexed: 0 to 255
  std::uint8_t r = 0, g = 0, b = 0;  // rgb

  static Color indexed(int i) { return {Kind::indexed, i, 0, 0, 0}; }
  static Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {Kind::rgb, 0, r, g, b}; }
  friend bool operator==(const Color&, const Color&) = default;
};
std::string describe(const Color& color);

struct Cell {
  std::string glyph = " ";
  Color foreground, background;
  // The colours of the two pixel rows a half-block cell shows.
  Color top() const;
  Color bottom() const;
};

class Screen {
 public:
  Screen(int columns, int rows);
  // Applies bytes: SGR colours, cursor moves (CUP, CUF), erase (ED 2),
  // new lines and UTF-8 glyphs one cell each. Anything else is skipped.
  void feed(std::string_view bytes);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const Cell& at(int column, int row) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }

  struct Box {
    int column, row, columns, rows;
    friend bool operator==(const Box&, const Box&) = default;
  };
  // The smallest box around every cell that shows colour in either half,
  // counting unset and black as no colour; nullopt when there is none.
  std::optional<Box> colored_box() const;
  // Whether some cell half shows this colour.
  bool shows(const Color& color) const;

 private:
  void sgr(const std::vector<int>& numbers);
  void control(char final, const std::vector<int>& numbers);
  void put(std::string glyph);

  int columns_, rows_;
  std::vector<Cell> cells_;
  int column_ = 0, row_ = 0;
  Color foreground_, background_;
};

// The colours the capture of a screen of that size shows, parsed.
Screen parse_capture(const std::string& capture, int columns, int rows);

}  // namespace velmora::terminal_test
