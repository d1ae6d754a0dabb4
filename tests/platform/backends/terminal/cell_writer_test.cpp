#include "cell_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "terminal_screen.h"
#include "velmora/core/palette.h"

namespace velmora::backends::terminal {
namespace {

using terminal_test::Color;
using terminal_test::Screen;

// The terminal's colour of a classic colour number, by hand: the terminal
// orders red before blue.
Color terminal_color(int classic) {
  static constexpr int index[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return Color::indexed(index[classic]);
}

// Sub-pixel rows of hex digits, two a cell row.
std::vector<std::uint8_t> picture(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> pixels;
  // Rows are joined without padding, {"12", "34"} giving 1, 2, 3, 4, so each string must be as
  // long as the area is wide, and there must be two for each cell row.
  for (const std::string& row : rows)
    for (const char c : row) pixels.push_back(static_cast<std::uint8_t>(std::stoi(std::string(1, c), nullptr, 16)));
  return pixels;
}

// Every cell of the area shows the picture; every other cell is black.
void expect_screen_shows(const Screen& screen, Area area, const std::vector<std::uint8_t>& pixels) {
  for (int row = 0; row < screen.rows(); ++row) {
    for (int column = 0; column < screen.columns(); ++column) {
      const auto& cell = screen.at(column, row);
      const int x = column - area.column, y = row - area.row;
      if (x < 0 || y < 0 || x >= area.columns || y >= area.rows) {
        EXPECT_EQ(cell.top(), terminal_color(0)) << "outside at " << column << "," << row;
        EXPECT_EQ(cell.bottom(), terminal_color(0)) << "outside at " << column << "," << row;
        continue;
      }
      const std::size_t top = static_cast<std::size_t>(2 * y * area.columns + x);
      const std::size_t bottom = top + static_cast<std::size_t>(area.columns);
      EXPECT_EQ(cell.top(), terminal_color(pixels[top]))
          << "top of " << column << "," << row << " is " << terminal_test::describe(cell.top());
      EXPECT_EQ(cell.bottom(), terminal_color(pixels[bottom]))
          << "bottom of " << column << "," << row << " is " << terminal_test::describe(cell.bottom());
    }
  }
}

TEST(CellWriter, TheFirstWriteShowsThePictureCentredOnBlack) {
  const Area area{2, 1, 3, 2};
  CellWriter writer;
  writer.reset(8, area, core::default_palette(16), ColorDepth::indexed);
  const auto pixels = picture({"9AC", "000", "E0E", "FFF"});
  std::string out;
  writer.write(pixels.data(), out);
  Screen screen(8, 4);
  screen.feed(out);
  expect_screen_shows(screen, area, pixels);
}

TEST(CellWriter, OnlyChangedCellsAreSentAgain) {
  const Area area{0, 0, 4, 2};
  CellWriter writer;
  writer.reset(4, area, core::default_palette(16), ColorDepth::indexed);
  auto pixels = picture({"1111", "2222", "3333", "4444"});
  std::string out;
  writer.write(pixels.data(), out);
  Screen screen(4, 2);
  screen.feed(out);

  out.clear();
  writer.write(pixels.data(), out);
  EXPECT_EQ(out, "") << "an unchanged picture sends nothing";

  pixels[5] = 9;  // the lower half of the second cell of the first row
  out.clear();
  writer.write(pixels.data(), out);
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
  EXPECT_LE(out.size(), 30u) << "one cell and the one after it: a move, colours and two glyphs";
  screen.feed(out);
  expect_screen_shows(screen, area, pixels);
}

// A font's block may reach into the next cell: after a run of changed cells
// the next is sent again, even beyond the picture, where it is black.
TEST(CellWriter, TheCellAfterAChangeIsSentAgain) {
  const Area area{1, 0, 3, 1};
  CellWriter writer;
  writer.reset(5, area, core::default_palette(16), ColorDepth::indexed);
  auto pixels = picture({"000", "000"});
  std::string out;
  writer.write(pixels.data(), out);
  struct Case {
    std::size_t pixel;
    std::uint8_t color;
    std::string sent;  // what the write sends
  };
  const Case cases[] = {
      {0, 9, "\x1b[1;2H\x1b[94m\xE2\x96\x80 "},   // the first cell, then the second again
      {2, 9, "\xE2\x96\x80 "},  // the last cell (the cursor is there), then the black beyond
      {0, 0, "\x1b[1;2H  "},
  };
  for (const Case& c : cases) {
    pixels[c.pixel] = c.color;
    out.clear();
    writer.write(pixels.data(), out);
    EXPECT_EQ(out, c.sent) << "pixel " << c.pixel;
  }
}

// Many frames of small random changes, the last column included, where the
// cursor stays at the edge: the screen always shows the latest picture.
TEST(CellWriter, TheScreenFollowsEveryFrame) {
  const Area area{3, 1, 7, 3};
  CellWriter writer;
  writer.reset(10, area, core::default_palette(16), ColorDepth::indexed);
  std::vector<std::uint8_t> pixels(7 * 6, 0);
  std::mt19937 random(7);
  Screen screen(10, 5);
  for (int frame = 0; frame < 200; ++frame) {
    for (int change = 0; change < 5; ++change) pixels[random() % pixels.size()] = random() % 16;
    std::string out;
    writer.write(pixels.data(), out);
    screen.feed(out);
  }
  expect_screen_shows(screen, area, pixels);
}

// Told which pixels changed, the writer looks only at the cells over them:
// the screen still follows every frame, and the cell after a change at the
// edge of a part is still sent again.
TEST(CellWriter, WithThePartsThatChangedTheScreenFollowsEveryFrame) {
  const Area area{2, 1, 9, 4};
  CellWriter writer;
  writer.reset(12, area, core::default_palette(16), ColorDepth::indexed);
  std::vector<std::uint8_t> pixels(9 * 8, 0);
  std::string out;
  writer.write(pixels.data(), std::vector<core::Rect>{}, out);
  Screen screen(12, 6);
  screen.feed(out);
  std::mt19937 random(5);
  for (int frame = 0; frame < 300; ++frame) {
    std::vector<core::Rect> parts;
    for (int change = 0; change < 2; ++change) {
      const int x = static_cast<int>(random() % 9), y = static_cast<int>(random() % 8);
      const int w = 1 + static_cast<int>(random() % static_cast<unsigned>(9 - x));
      const int h = 1 + static_cast<int>(random() % static_cast<unsigned>(8 - y));
      for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
          if (random() % 3 == 0) pixels[static_cast<std::size_t>(py * 9 + px)] = static_cast<std::uint8_t>(random() % 16);
      parts.push_back({x, y, w, h});
    }
    out.clear();
    writer.write(pixels.data(), parts, out);
    screen.feed(out);
    expect_screen_shows(screen, area, pixels);
    if (HasFailure()) FAIL() << "frame " << frame;
  }

  std::fill(pixels.begin(), pixels.end(), 0);
  out.clear();
  writer.write(pixels.data(), std::vector<core::Rect>{{0, 0, 9, 8}}, out);
  pixels[0] = 12;
  out.clear();
  writer.write(pixels.data(), std::vector<core::Rect>{{3, 0, 1, 1}}, out);
  EXPECT_EQ(out, "") << "a cell outside the parts is not looked at";
  out.clear();
  writer.write(pixels.data(), std::vector<core::Rect>{{0, 1, 1, 1}}, out);
  EXPECT_EQ(out, "\x1b[2;3H\x1b[91m\xE2\x96\x80 ") << "the cell, then the one after it";
}

// A font's blocks may not cover their part of the cell: a cell of one colour
// is a blank on that background, never a block over an older background,
// and a cell of black and a colour has black as its background. Many frames
// of changes, so that every order of colours in use comes up.
TEST(CellWriter, ACellOfOneColorIsABlankOnThatBackground) {
  const Area area{0, 0, 6, 3};
  CellWriter writer;
  writer.reset(6, area, core::default_palette(16), ColorDepth::indexed);
  std::vector<std::uint8_t> pixels(6 * 6, 0);
  std::mt19937 random(11);
  Screen screen(6, 3);
  for (int frame = 0; frame < 300; ++frame) {
    // Few colours, so that cells of one colour come often.
    for (int change = 0; change < 4; ++change)
      pixels[random() % pixels.size()] = static_cast<std::uint8_t>(random() % 3);
    std::string out;
    writer.write(pixels.data(), out);
    screen.feed(out);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 6; ++column) {
        const std::uint8_t top = pixels[static_cast<std::size_t>(2 * row * 6 + column)];
        const std::uint8_t bottom = pixels[static_cast<std::size_t>((2 * row + 1) * 6 + column)];
        const auto& cell = screen.at(column, row);
        if (top != bottom) {
          EXPECT_NE(cell.glyph, " ") << "frame " << frame << " at " << column << "," << row;
          // What shows at the block's edges is black.
          if (top == 0 || bottom == 0) {
            ASSERT_EQ(cell.background, terminal_color(0)) << "frame " << frame << " at " << column << "," << row;
          }
          continue;
        }
        ASSERT_EQ(cell.glyph, " ") << "frame " << frame << " at " << column << "," << row;
        ASSERT_EQ(cell.background, terminal_color(top)) << "frame " << frame << " at " << column << "," << row;
      }
    }
  }
}

TEST(CellWriter, TruecolorSendsThePaletteColors) {
  const Area area{0, 0, 1, 1};
  CellWriter writer;
  writer.reset(1, area, core::default_palette(16), ColorDepth::truecolor);
  const auto pixels = picture({"9", "E"});
  std::string out;
  writer.write(pixels.data(), out);
  Screen screen(1, 1);
  screen.feed(out);
  EXPECT_EQ(screen.at(0, 0).top(), Color::rgb(0x55, 0x55, 0xFF));
  EXPECT_EQ(screen.at(0, 0).bottom(), Color::rgb(0xFF, 0xFF, 0x55));
}

TEST(CellWriter, AResetSendsEverythingAgain) {
  const Area area{0, 0, 2, 1};
  CellWriter writer;
  writer.reset(2, area, core::default_palette(16), ColorDepth::indexed);
  const auto pixels = picture({"12", "34"});
  std::string out;
  writer.write(pixels.data(), out);
  writer.reset(2, area, core::default_palette(16), ColorDepth::indexed);
  out.clear();
  writer.write(pixels.data(), out);
  Screen screen(2, 1);
  screen.feed(out);
  expect_screen_shows(screen, area, pixels);
}

}  // namespace
}  // namespace velmora::backends::terminal
