// How a colour is asked of the terminal: the SGR parameters that set it as
// foreground or background.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "velmora/core/palette.h"

namespace velmora::backends::terminal {

enum class ColorDepth {
  indexed,    // the 16 colours and the 256-colour cube and greys
  truecolor,  // 24-bit colour (COLORTERM=truecolor or 24bit)
};

// What COLORTERM (nullopt: unset) says the terminal has.
ColorDepth color_depth(std::optional<std::string_view> colorterm);

struct ColorCode {
  std::string foreground;  // e.g. "94" or "38;2;85;85;255"
  std::string background;  // e.g. "104" or "48;2;85;85;255"
};

// The classic 16 colours become the terminal's own 16 (light blue is the
// terminal's bright blue, whatever its theme makes of it); any other colour
// the nearest of the cube and greys, which mean the same in every terminal.
ColorCode color_code(core::Rgb color, ColorDepth depth);

// The 256-colour index a colour becomes in indexed depth.
int indexed_color(core::Rgb color);

}  // namespace velmora::backends::terminal
