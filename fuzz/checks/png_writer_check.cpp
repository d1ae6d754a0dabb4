// The PNG writer: a frame written and read back with libpng is the same
// picture, pixel for pixel, in the same colours; so is a true-colour picture.
#include <png.h>

#include <string>
#include <vector>

#include "picture_input.h"
#include "scratch_folder.h"
#include "velmora/fuzz/checks.h"
#include "velmora/record/recorder.h"

namespace velmora::fuzz {
namespace {

// The file as 8-bit RGB, through libpng's own reading; empty when it cannot be read.
std::vector<std::uint8_t> read_rgb(const std::string& path, int& width, int& height, std::string& why) {
  // libpng's simplified reading needs the struct zeroed and its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    why = image.message;
    return {};
  }
  // Set after the header is read and before the size is asked for: PNG_IMAGE_SIZE works from this
  // format, and the finishing call converts to it whatever colour type the file holds, so palette
  // and true-colour files compare alike.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    why = image.message;
    png_image_free(&image);
    return {};
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

}  // namespace

Finding check_png_writer(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  // About one input in four goes to the true-colour writer, an empty input among them, as its
  // first byte reads as 0.
  const bool true_color = in.small_below(4) == 0;
  const InputFrame frame = read_frame(in, 200);
  const std::string path = scratch_folder() + "/picture.png";
  std::string error;
  std::vector<std::uint8_t> expected;
  // Row by row, three bytes a pixel and no gap between rows: the layout read_rgb gives back, and
  // also the source handed to write_png_rgb.
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const core::Rgb c = frame.rgb(x, y);
      expected.insert(expected.end(), {c.r, c.g, c.b});
    }
  const bool written = true_color
                           ? record::write_png_rgb(path, frame.width, frame.height, expected.data(), error)
                           : record::write_png_frame(path, frame.frame(), error);
  if (!written) return "a picture was not written: " + error;
  int width = 0, height = 0;
  std::string why;
  const auto rgb = read_rgb(path, width, height, why);
  if (rgb.empty()) return "libpng cannot read the file: " + why;
  if (width != frame.width || height != frame.height)
    return "size " + std::to_string(width) + "x" + std::to_string(height) + " for " + std::to_string(frame.width) +
           "x" + std::to_string(frame.height);
  // The sizes agree by now, so one index serves both buffers. With width 10, a difference at i =
  // 69 is pixel 23, reported as (3, 2).
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    if (rgb[i] != expected[i] || rgb[i + 1] != expected[i + 1] || rgb[i + 2] != expected[i + 2]) {
      const auto pixel = static_cast<int>(i / 3);
      return "pixel (" + std::to_string(pixel % width) + ", " + std::to_string(pixel / width) + ") differs";
    }
  }
  return std::nullopt;
}

}  // namespace velmora::fuzz
