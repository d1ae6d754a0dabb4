#include "color_codes.h"

#include <gtest/gtest.h>

namespace velmora::backends::terminal {
namespace {

struct CodeCase {
  core::Rgb color;
  const char* foreground;
  const char* background;
};

// The classic colours by their own names, as the terminal's 16 colours
// (whose order puts red before blue).
const CodeCase indexed_cases[] = {
    {{0x00, 0x00, 0x00}, "30", "40"},    // black
    {{0x00, 0x00, 0xAA}, "34", "44"},    // blue
    {{0x00, 0xAA, 0x00}, "32", "42"},    // green
    {{0x00, 0xAA, 0xAA}, "36", "46"},    // cyan
    {{0xAA, 0x00, 0x00}, "31", "41"},    // red
    {{0xAA, 0x00, 0xAA}, "35", "45"},    // magenta
    {{0xAA, 0x55, 0x00}, "33", "43"},    // brown
    {{0xAA, 0xAA, 0xAA}, "37", "47"},    // light grey
    {{0x55, 0x55, 0x55}, "90", "100"},   // dark grey
    {{0x55, 0x55, 0xFF}, "94", "104"},   // light blue
    {{0x55, 0xFF, 0x55}, "92", "102"},   // light green
    {{0x55, 0xFF, 0xFF}, "96", "106"},   // light cyan
    {{0xFF, 0x55, 0x55}, "91", "101"},   // light red
    {{0xFF, 0x55, 0xFF}, "95", "105"},   // light magenta
    {{0xFF, 0xFF, 0x55}, "93", "103"},   // yellow
    {{0xFF, 0xFF, 0xFF}, "97", "107"},   // white
    // Others: the nearest of the cube (0, 95, 135, 175, 215, 255) and greys.
    {{0xFF, 0x00, 0x00}, "38;5;196", "48;5;196"},
    {{0x00, 0x00, 0x80}, "38;5;18", "48;5;18"},
    {{0x00, 0x00, 0x33}, "38;5;233", "48;5;233"},  // a dark grey is nearer than dark blue
    {{0x80, 0x80, 0x80}, "38;5;244", "48;5;244"},
    {{0x01, 0x00, 0x00}, "38;5;16", "48;5;16"},
    {{0xEE, 0xEE, 0xEE}, "38;5;255", "48;5;255"},
};

TEST(ColorCodes, IndexedColorsKeepTheClassicSixteenAndTakeTheNearestOtherwise) {
  for (const CodeCase& c : indexed_cases) {
    const ColorCode code = color_code(c.color, ColorDepth::indexed);
    EXPECT_EQ(code.foreground, c.foreground) << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
    EXPECT_EQ(code.background, c.background) << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
  }
}

TEST(ColorCodes, TruecolorSendsTheColorItself) {
  const ColorCode code = color_code({0x55, 0x55, 0xFF}, ColorDepth::truecolor);
  EXPECT_EQ(code.foreground, "38;2;85;85;255");
  EXPECT_EQ(code.background, "48;2;85;85;255");
}

TEST(ColorCodes, OnlyTruecolorAndTwentyFourBitMeanTruecolor) {
  const struct {
    std::optional<std::string_view> colorterm;
    ColorDepth depth;
  } cases[] = {
      {"truecolor", ColorDepth::truecolor}, {"24bit", ColorDepth::truecolor},
      {std::nullopt, ColorDepth::indexed},  {"", ColorDepth::indexed},
      {"256", ColorDepth::indexed},         {"Truecolor", ColorDepth::indexed},
  };
  for (const auto& c : cases)
    EXPECT_EQ(color_depth(c.colorterm), c.depth) << c.colorterm.value_or("(unset)");
}

}  // namespace
}  // namespace velmora::backends::terminal
