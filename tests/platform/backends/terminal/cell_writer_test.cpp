#include "cell_writer.h"

#include <gtest/gtest.h>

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
  EXPECT_LE(out.size(), 20u) << "one cell: a move, a colour and a glyph";
  screen.feed(out);
  expect_screen_shows(screen, area, pixels);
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
