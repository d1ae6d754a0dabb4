// The line and fill styles, numbered as setlinestyle and setfillstyle take
// them; the last of each is the caller's own pattern.
#pragma once

#include <cstdint>

namespace velmora::core {

enum class LineStyle : std::uint8_t { solid, dotted, center, dashed, user };
inline constexpr int line_style_count = 5;

enum class FillStyle : std::uint8_t {
  empty,
  solid,
  horizontal_lines,
  thin_slashes,
  thick_slashes,
  thick_backslashes,
  thin_backslashes,
  square_hatch,
  cross_hatch,
  interleaved,
  sparse_dots,
  close_dots,
  user,
};
inline constexpr int fill_style_count = 13;

}  // namespace velmora::core
