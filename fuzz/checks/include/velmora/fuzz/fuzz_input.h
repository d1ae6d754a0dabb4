// The pieces a fuzz input is decoded into: modes, coordinates, colours and
// polygons, biased towards values near the screen but reaching every value.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "velmora/core/canvas.h"
#include "velmora/core/mode.h"
#include "velmora/fuzz/byte_reader.h"

namespace velmora::fuzz {

// Every mode of every driver, in driver then mode order.
std::span<const core::Mode> every_mode();
const core::Mode& read_mode(ByteReader& in);

enum class CoordinateRange { int16, int32 };
// Mostly within 32 pixels of 0..extent-1, sometimes any value of the range.
int read_coordinate(ByteReader& in, int extent, CoordinateRange range);
// Any int: small ones, negative ones and the extremes all come up.
int read_color(ByteReader& in);

// A polygon of up to max_points points: listed one by one, or generated
// (one point repeated, collinear runs, self-crossing stars, scattered points
// near the screen or over the whole 16-bit range).
std::vector<core::Point16> read_polygon(ByteReader& in, int width, int height,
                                        std::size_t max_points);

// The colour number a pixel gets for colour c in a mode of colors colours.
inline int color_number(int c, int colors) { return ((c % colors) + colors) % colors; }

}  // namespace velmora::fuzz
