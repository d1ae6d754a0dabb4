// An indexed picture as a sixel image: the palette, then bands six pixel
// rows high, each colour of a band as one run-length coded line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "velmora/core/palette.h"

namespace velmora::backends::terminal {

class SixelWriter {
 public:
  // Appends the image of width x height colour numbers (row by row) to out.
  void write(const std::uint8_t* picture, int width, int height, std::span<const core::Rgb> palette,
             std::string& out);

 private:
  void write_band(const std::uint8_t* picture, int width, int rows, std::string& out);

  std::vector<std::vector<std::uint8_t>> bits_;  // per colour: six bits a column
  std::vector<std::uint8_t> used_;
};

}  // namespace velmora::backends::terminal
