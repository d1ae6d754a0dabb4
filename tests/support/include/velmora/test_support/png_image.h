// Reads PNG files that the programs and the recorder write, and writes the
// pictures of failed tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test_support {

struct RgbPixel {
  std::uint8_t r, g, b;
  friend bool operator==(const RgbPixel&, const RgbPixel&) = default;
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<RgbPixel> pixels;  // row by row

  // The pixel at (x, y); precondition: inside the image.
  RgbPixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Any PNG (indexed, grey or true colour) converted to 8-bit RGB;
// nullopt with a reason in *error when it cannot be read.
std::optional<RgbImage> read_png(const std::string& path, std::string* error = nullptr);

// An 8-bit RGB PNG of the image; false when it cannot be written.
bool write_png(const std::string& path, const RgbImage& image);

}  // namespace velmora::test_support
