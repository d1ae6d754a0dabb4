/*
 * Decodes a PNG through libpng's simplified API: the header is read first, then the pixels go
 * straight into the result.
 */
#include "velmora/test_support/png_image.h"

#include <png.h>

#include <cstring>

namespace velmora::test_support {

std::optional<RgbImage> read_png(const std::string& path, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  auto fail = [&](const char* what) -> std::optional<RgbImage> {
    if (error != nullptr) *error = path + ": " + what + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  };
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return fail("cannot read");
  // Chosen between the two calls, this makes libpng convert any source format to three bytes per
  // pixel, which is the layout the size check on RgbPixel secures.
  image.format = PNG_FORMAT_RGB;

  RgbImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  static_assert(sizeof(RgbPixel) == 3);
  if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0) {
    return fail("cannot decode");
  }
  return result;
}

}  // namespace velmora::test_support
