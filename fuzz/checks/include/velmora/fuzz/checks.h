// The properties the fuzz targets check, as plain functions of the input
// bytes, so that the fuzzers and the regression tests run the same code.
// Each returns nothing when every property held, else what failed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora::fuzz {

using Finding = std::optional<std::string>;

// A sequence of drawing operations, page switches and mode changes on a
// canvas. After each: no page but the active one changed, nothing changed
// outside the operation's own area, every colour written is one the
// operation may write, and the page numbers stay valid.
Finding check_canvas_ops(std::span<const std::uint8_t> data);

// One polygon, filled or drawn in one mode and style, against the slow
// reference: the exact pixel set for one-pixel outlines and solid fills, and
// no pixel outside the polygon and its outline for every other style.
Finding check_poly_fill(std::span<const std::uint8_t> data);

}  // namespace velmora::fuzz
