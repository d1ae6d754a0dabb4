/*
 * Checks SixelWriter by a round trip: decode reads the written text back into pixels and a colour
 * table, which the tests compare with what went in. Every pixel starts as -1, so one the writer
 * leaves out shows up as a difference, even where its colour is 0.
 */
#include "sixel_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "velmora/core/palette.h"

namespace velmora::backends::terminal {
namespace {

// A sixel reader of our own: the image's pixels and its colours in percent.
struct Decoded {
  int width = 0, height = 0;
  std::vector<int> pixels;  // -1 where no colour was put
  std::map<int, std::vector<int>> colors;
};

Decoded decode(const std::string& text) {
  Decoded d;
  // The first q ends the introducer's parameters; the picture data starts after it.
  std::size_t i = text.find('q');
  EXPECT_EQ(text.rfind("\x1bP", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 2), "\x1b\\");
  const auto number = [&]() {
    int n = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') n = n * 10 + (text[i++] - '0');
    return n;
  };
  ++i;
  int color = 0, x = 0, band = 0;
  while (i < text.size() && text[i] != '\x1b') {
    const char c = text[i];
    if (c == '"') {
      ++i;
      // The first two numbers are the pixel's aspect ratio, read only to get past them to the
      // width and height.
      number(); ++i; number(); ++i;
      d.width = number(); ++i;
      d.height = number();
      d.pixels.assign(static_cast<std::size_t>(d.width * d.height), -1);
    } else if (c == '#') {
      ++i;
      color = number();
      // "#9" alone selects a colour; with "#9;2;33;33;100" it is defined too, the 2 being the
      // colour space, which is skipped.
      if (i < text.size() && text[i] == ';') {
        ++i;
        number();
        std::vector<int> rgb;
        for (int k = 0; k < 3; ++k) { ++i; rgb.push_back(number()); }
        d.colors[color] = rgb;
      }
    } else if (c == '$') { x = 0; ++i; }
    else if (c == '-') { x = 0; ++band; ++i; }
    else if (c == '!' || (c >= '?' && c <= '~')) {
      int count = 1;
      if (c == '!') { ++i; count = number(); }
      // Six bits, the lowest for the top row: "?" is 0 and paints nothing, "A" is 2 and paints the
      // second row, "~" is 63 and paints all six.
      const int bits = text[i++] - '?';
      for (int k = 0; k < count; ++k, ++x)
        for (int row = 0; row < 6; ++row)
          if (bits & (1 << row)) {
            const int y = band * 6 + row;
            EXPECT_LT(y, d.height);
            EXPECT_LT(x, d.width);
            // The expectations above do not stop the test, so the bounds are checked again before
            // the write.
            if (y < d.height && x < d.width) d.pixels[static_cast<std::size_t>(y * d.width + x)] = color;
          }
    } else {
      ++i;
    }
  }
  return d;
}

TEST(SixelWriter, EveryPixelComesBackInItsColor) {
  // Seven rows: a full band and one row of the next.
  const std::vector<std::string> rows = {"0129", "9999", "0000", "FFFF", "0E0E", "C0C0", "1234"};
  std::vector<std::uint8_t> pixels;
  for (const auto& row : rows)
    for (const char c : row) pixels.push_back(static_cast<std::uint8_t>(std::stoi(std::string(1, c), nullptr, 16)));
  std::string out;
  SixelWriter writer;
  writer.write(pixels.data(), 4, 7, core::default_palette(16), out);
  const Decoded d = decode(out);
  ASSERT_EQ(d.width, 4);
  ASSERT_EQ(d.height, 7);
  for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(d.pixels[i], pixels[i]) << "pixel " << i;
  // Colours are in percent: 85 of 255 gives 33, and 170 of 255 gives 66.7, rounded to 67.
  EXPECT_EQ(d.colors.at(9), (std::vector<int>{33, 33, 100}));
  EXPECT_EQ(d.colors.at(6), (std::vector<int>{67, 33, 0}));
}

TEST(SixelWriter, RunsOfOneSixelAreCounted) {
  std::vector<std::uint8_t> pixels(200 * 6, 4);
  std::string out;
  SixelWriter writer;
  writer.write(pixels.data(), 200, 6, core::default_palette(16), out);
  // Six rows of one colour make a single band of full sixels, so all 200 columns fit in one
  // counted run.
  EXPECT_NE(out.find("#4!200~"), std::string::npos);
  const Decoded d = decode(out);
  for (const int p : d.pixels) ASSERT_EQ(p, 4);
}

}  // namespace
}  // namespace velmora::backends::terminal
