/*
 * Finds a free numbered file name and writes a frame as a PNG of the size asked for.
 * save_screenshot() has SharpBilinear scale the frame and look up its colours in one pass, then
 * repacks the pixels as bytes for record::write_png_rgb(), whose result it returns.
 */
#include "screenshot.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "color_table.h"
#include "sharp_bilinear.h"
#include "velmora/record/recorder.h"

namespace velmora::backends::window {

std::filesystem::path next_screenshot_path(const std::string& program,
                                           const std::filesystem::path& folder) {
  for (int number = 0; number <= 9999; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "-%04d.png", number);
    std::filesystem::path path = folder / (program + name);
    // A name whose check fails counts as taken, so a folder that cannot be examined ends in the
    // empty path.
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) return path;
  }
  return {};
}

bool save_screenshot(const std::filesystem::path& path, const Frame& frame, Size size,
                     std::string& error) {
  if (size.width <= 0 || size.height <= 0) {
    error = "the picture has no size";
    return false;
  }
  SharpBilinear scaler;
  scaler.resize({frame.width, frame.height}, size);
  ColorTable colors = argb_table(frame.palette);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
  scaler.scale(frame.pixels.data(), colors.data(), pixels.data(), size.width);
  std::vector<unsigned char> rgb;
  rgb.reserve(pixels.size() * 3);
  // The top byte is dropped: 0xFF123456 becomes 0x12, 0x34, 0x56.
  for (std::uint32_t pixel : pixels) {
    rgb.push_back(static_cast<unsigned char>(pixel >> 16));
    rgb.push_back(static_cast<unsigned char>(pixel >> 8));
    rgb.push_back(static_cast<unsigned char>(pixel));
  }
  return record::write_png_rgb(path.string(), size.width, size.height, rgb.data(), error);
}

}  // namespace velmora::backends::window
