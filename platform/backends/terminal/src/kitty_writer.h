// An indexed picture as a picture of the terminal's own graphics protocol:
// its RGB bytes compressed and in base64, sent in chunks, always as the same
// image, so that each one replaces the one before.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "velmora/core/palette.h"

namespace velmora::backends::terminal {

class KittyWriter {
 public:
  // The base64 text of a chunk, as terminals take it.
  static constexpr std::size_t chunk = 4096;

  // Appends the image of width x height colour numbers (row by row) to out,
  // placed at the cursor, which it does not move; the terminal is asked not
  // to answer.
  void write(const std::uint8_t* picture, int width, int height, std::span<const core::Rgb> palette,
             std::string& out);

 private:
  std::string rgb_;
  std::string packed_;
  std::string text_;
};

// bytes in base64, with padding.
void append_base64(std::string_view bytes, std::string& out);

}  // namespace velmora::backends::terminal
