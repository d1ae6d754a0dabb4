// The frame's colours as pixels of one SDL pixel format.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>

#include "velmora/core/palette.h"

namespace velmora::backends::window {

// 256 entries, one per colour number; numbers past the palette are black.
using ColorTable = std::array<std::uint32_t, 256>;

ColorTable color_table(std::span<const core::Rgb> palette, const SDL_PixelFormat* format);

// Pixels of SDL_PIXELFORMAT_ARGB8888 (0xAARRGGBB), opaque.
ColorTable argb_table(std::span<const core::Rgb> palette);

}  // namespace velmora::backends::window
