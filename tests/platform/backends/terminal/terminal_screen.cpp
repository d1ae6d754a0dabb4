/*
 * Replays terminal output into a grid of cells, so that a test can ask what colours ended up on
 * screen. Bytes enter through feed, which splits them into control sequences, line breaks and
 * glyphs; control and sgr move the cursor or change the current colours, and put stamps those
 * colours on the cell under the cursor. Cursor and colours last from one feed to the next, so the
 * order of calls matters. The queries look at half cells, through top and bottom, never at raw
 * glyphs.
 */
#include "terminal_screen.h"

#include <algorithm>

namespace velmora::terminal_test {
namespace {

bool black_or_unset(const Color& c) {
  return c.kind == Color::Kind::unset || (c.kind == Color::Kind::indexed && c.index == 0) ||
         (c.kind == Color::Kind::rgb && c.r == 0 && c.g == 0 && c.b == 0);
}

// A stray continuation byte or an invalid lead counts as one byte, so feed always moves forward.
std::size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::string describe(const Color& c) {
  switch (c.kind) {
    case Color::Kind::unset: return "unset";
    case Color::Kind::indexed: return "index " + std::to_string(c.index);
    case Color::Kind::rgb:
      return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
  }
  return "?";
}

// The upper half block and the full block paint the top half in the foreground; a space or any
// other glyph leaves it to the background.
Color Cell::top() const {
  if (glyph == "\xE2\x96\x80" || glyph == "\xE2\x96\x88") return foreground;
  return background;
}

Color Cell::bottom() const {
  if (glyph == "\xE2\x96\x84" || glyph == "\xE2\x96\x88") return foreground;
  return background;
}

Screen::Screen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

void Screen::feed(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t j = i + 2;
      // Starts with one 0, so a sequence without parameters still has numbers[0]; "5;" gives {5,
      // 0}.
      std::vector<int> numbers{0};
      bool private_mode = false;
      while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) {
        if (bytes[j] == ';') numbers.push_back(0);
        else if (bytes[j] >= '0' && bytes[j] <= '9') numbers.back() = numbers.back() * 10 + (bytes[j] - '0');
        else if (bytes[j] == '?') private_mode = true;
        ++j;
      }
      // A sequence cut off by the end of the bytes is dropped, and nothing of it is kept for the
      // next feed.
      if (j == bytes.size()) return;
      if (!private_mode) control(bytes[j], numbers);
      i = j + 1;
    } else if (c == '\x1b') {
      i += 2;  // other escapes: not drawn
    } else if (c == '\n') {
      // A new line also returns to column 0, so bare line feeds are enough to separate rows.
      column_ = 0;
      ++row_;
      ++i;
    } else if (c == '\r') {
      column_ = 0;
      ++i;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      ++i;
    } else {
      const std::size_t n = std::min(utf8_length(static_cast<unsigned char>(c)), bytes.size() - i);
      put(std::string(bytes.substr(i, n)));
      i += n;
    }
  }
}

void Screen::control(char final, const std::vector<int>& numbers) {
  switch (final) {
    case 'm': sgr(numbers); break;
    case 'H': {
      // Positions count from 1 and a missing or zero one means 1, so both "H" and "1;1H" lead to
      // cell 0, 0.
      const int row = numbers.empty() || numbers[0] == 0 ? 1 : numbers[0];
      const int column = numbers.size() < 2 || numbers[1] == 0 ? 1 : numbers[1];
      row_ = row - 1;
      column_ = column - 1;
      break;
    }
    case 'C': column_ += numbers[0] == 0 ? 1 : numbers[0]; break;
    case 'J':
      if (numbers[0] == 2) {
        // Erased cells take the current background, not the unset one, and the cursor stays where
        // it is.
        for (Cell& cell : cells_) cell = Cell{" ", {}, background_};
      }
      break;
    default: break;
  }
}

void Screen::sgr(const std::vector<int>& n) {
  for (std::size_t i = 0; i < n.size(); ++i) {
    const int p = n[i];
    if (p == 0) foreground_ = background_ = {};
    else if (p >= 30 && p <= 37) foreground_ = Color::indexed(p - 30);
    else if (p >= 90 && p <= 97) foreground_ = Color::indexed(p - 90 + 8);
    else if (p >= 40 && p <= 47) background_ = Color::indexed(p - 40);
    else if (p >= 100 && p <= 107) background_ = Color::indexed(p - 100 + 8);
    else if (p == 39) foreground_ = {};
    else if (p == 49) background_ = {};
    else if ((p == 38 || p == 48) && i + 1 < n.size()) {
      Color& target = p == 38 ? foreground_ : background_;
      if (n[i + 1] == 5 && i + 2 < n.size()) {
        target = Color::indexed(n[i + 2]);
        // Steps over the colour's own parameters, or they would be read as codes: in 38;2;0;0;40
        // the zeros would reset both colours and 40 would set a background.
        i += 2;
      } else if (n[i + 1] == 2 && i + 4 < n.size()) {
        target = Color::rgb(static_cast<std::uint8_t>(n[i + 2]), static_cast<std::uint8_t>(n[i + 3]),
                             static_cast<std::uint8_t>(n[i + 4]));
        i += 4;
      }
    }
  }
}

void Screen::put(std::string glyph) {
  if (row_ >= 0 && row_ < rows_ && column_ >= 0 && column_ < columns_)
    cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = Cell{std::move(glyph), foreground_, background_};
  // The column advances even when the glyph fell outside the grid; there is no wrap, so what runs
  // past the right edge is lost until the cursor is moved.
  ++column_;
}

std::optional<Screen::Box> Screen::colored_box() const {
  // An empty box to begin with: the first coloured cell replaces all four sides, and right stays
  // -1 if there is none.
  int left = columns_, top = rows_, right = -1, bottom = -1;
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const Cell& cell = at(column, row);
      if (black_or_unset(cell.top()) && black_or_unset(cell.bottom())) continue;
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
  }
  if (right < 0) return std::nullopt;
  // Both edges are inclusive, hence the + 1: columns 8 to 71 are 64 wide.
  return Box{left, top, right - left + 1, bottom - top + 1};
}

bool Screen::shows(const Color& color) const {
  // Compares the kind too, so index 15 does not match rgb(255,255,255).
  return std::any_of(cells_.begin(), cells_.end(),
                     [&](const Cell& cell) { return cell.top() == color || cell.bottom() == color; });
}

Screen parse_capture(const std::string& capture, int columns, int rows) {
  Screen screen(columns, rows);
  screen.feed(capture);
  return screen;
}

}  // namespace velmora::terminal_test
