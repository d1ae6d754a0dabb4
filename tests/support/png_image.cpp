/*
 * Moves pictures between PNG files and RgbImage through libpng's simplified API, with one byte
 * each for red, green and blue. Reading takes two calls: the first parses the header and gives the
 * size, the second decodes into a buffer of that size. If either fails, read_png returns nullopt
 * and puts libpng's message in error, when the caller passed one.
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
  image.format = PNG_FORMAT_RGB;

  RgbImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  // libpng writes three packed bytes per pixel straight into the vector, so a padded RgbPixel
  // would put the colours in the wrong places.
  static_assert(sizeof(RgbPixel) == 3);
  if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0) {
    return fail("cannot decode");
  }
  return result;
}

bool write_png(const std::string& path, const RgbImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return written;
}

}  // namespace velmora::test_support
