// How a colour is asked of the terminal: the SGR parameters that set it as
// foreground or background.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "velmora/core/palette.h"

namespace velmora::backends::terminal {

enum class ColourDepth {
  indexed,    // the 16 colours and the 256-colour cube and greys
  truecolor,  // 24-bit colour (COLORTERM=truecolor or 24bit)
};

// What COLORTERM (nullopt: unset) says the terminal has.
ColourDepth colour_depth(std::optional<std::string_view> colorterm);

struct ColourCode {
  std::string foreground;  // e.g. "94" or "38;2;85;85;255"
  std::string background;  // e.g. "104" or "48;2;85;85;255"
};

// The classic 16 colours become the terminal's own 16 (light blue is the
// terminal's bright blue, whatever its theme makes of it); any other colour
// the nearest of the cube and greys, which mean the same in every terminal.
ColourCode colour_code(core::Rgb colour, ColourDepth depth);

// The 256-colour index a colour becomes in indexed depth.
int indexed_colour(core::Rgb colour);

}  // namespace velmora::backends::terminal
