/*
 * Encodes frames and RGB buffers as PNG wholly in memory, then hands the finished bytes to
 * write_whole_file. Both kinds are described by a PngPicture and share one path from there;
 * callers that have only a path get its folder opened first. Errors inside libpng jump back to
 * encode_png, which returns false and leaves the message in the PngSink.
 */
#include "png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "atomic_file.h"
#include "stored_frame.h"
#include "velmora/record/recorder.h"

namespace velmora::record {
namespace {

// Where libpng puts the encoded bytes, and why it stopped if it did.
struct PngSink {
  std::vector<unsigned char> bytes;
  // A fixed array, so that noting an error needs no memory. If it is still empty after a failure,
  // write_png reports "out of memory".
  char message[128] = "";
};

// libpng requires that an error handler does not return: this one jumps to the setjmp in
// encode_png. A longer message is cut to 127 characters.
void on_png_error(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

void on_png_write(png_structp png, png_bytep data, size_t size) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    // Growing the vector may throw, and an exception must not pass through libpng's C code, so it
    // is turned into a flag first.
    sink->bytes.insert(sink->bytes.end(), data, data + size);
  } catch (...) {
    stored = false;
  }
  // Outside the handler: png_error leaves by longjmp.
  if (!stored) png_error(png, "out of memory");
}

// Nothing to flush in memory, but without a function here libpng would use its own, which takes
// the sink for a stdio FILE.
void on_png_flush(png_structp) {}

// Only a view: rows and palette point into the caller's data, which must outlive the encoding.
struct PngPicture {
  int width;
  int height;
  int color_type;  // PNG_COLOR_TYPE_PALETTE or PNG_COLOR_TYPE_RGB
  int bit_depth;
  size_t row_bytes;  // of the rows below, one byte a sample
  const unsigned char* rows;
  std::span<const core::Rgb> palette;  // for PNG_COLOR_TYPE_PALETTE
};

// No C++ object with a destructor lives across the setjmp: libpng leaves by longjmp.
bool encode_png(const PngPicture& picture, PngSink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_png_error, on_png_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Set before the calls that may report an error. A jump arrives here with a nonzero value, and
  // both structs are freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, on_png_write, on_png_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
               picture.bit_depth, picture.color_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (picture.color_type == PNG_COLOR_TYPE_PALETTE) {
    png_color colors[256];
    int count = static_cast<int>(picture.palette.size());
    for (int i = 0; i < count; ++i) colors[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};
    png_set_PLTE(png, info, colors, count);
  }
  png_write_info(png, info);
  // Rows hold one byte a pixel; libpng packs them to the bit depth.
  if (picture.bit_depth < 8) png_set_packing(png);
  for (int y = 0; y < picture.height; ++y) png_write_row(png, picture.rows + static_cast<size_t>(y) * picture.row_bytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// An indexed PNG may only have 1, 2, 4 or 8 bits a pixel, so 5 colours take 4 bits, as 2 bits
// reach only 4.
int bit_depth_for(size_t colors) {
  if (colors <= 2) return 1;
  if (colors <= 4) return 2;
  if (colors <= 16) return 4;
  return 8;
}

PngPicture indexed_picture(const core::Frame& frame) {
  return {frame.width, frame.height, PNG_COLOR_TYPE_PALETTE, bit_depth_for(frame.palette.size()),
          static_cast<size_t>(frame.width), frame.pixels.data(), frame.palette};
}

bool write_png(const Folder& folder, const std::string& name, const std::string& temp_name,
               const PngPicture& picture, std::string& error) {
  PngSink sink;
  if (!encode_png(picture, sink)) {
    error = write_error(folder.shown(name), sink.message[0] ? sink.message : "out of memory");
    return false;
  }
  // Reached only with a complete PNG, so a failed encoding does not touch the target.
  return write_whole_file(folder, name, temp_name, sink.bytes, error);
}

// A picture to a whole file name, through a folder of its own.
bool write_png_to(const std::string& path, const PngPicture& picture, std::string& error) {
  int error_number = 0;
  const auto folder = Folder::open_for(path, error_number);
  if (!folder) {
    error = write_error(path, error_number);
    return false;
  }
  // Without a '/', rfind gives npos and adding 1 wraps to 0, which takes the whole path as the
  // name.
  const std::string name = path.substr(path.rfind('/') + 1);
  return write_png(*folder, name, temp_name_for(name), picture, error);
}

}  // namespace

bool write_indexed_png(const Folder& folder, const std::string& name, const std::string& temp_name,
                       const core::Frame& frame, std::string& error) {
  if (!valid_frame(frame)) {
    error = write_error(folder.shown(name), "not a picture (no pixels or no colours)");
    return false;
  }
  return write_png(folder, name, temp_name, indexed_picture(frame), error);
}

bool write_png_frame(const std::string& path, const core::Frame& frame, std::string& error) {
  if (!valid_frame(frame)) {
    error = write_error(path, "not a picture (no pixels or no colours)");
    return false;
  }
  return write_png_to(path, indexed_picture(frame), error);
}

bool write_png_rgb(const std::string& path, int width, int height, const unsigned char* rgb,
                   std::string& error) {
  if (width <= 0 || height <= 0 || rgb == nullptr) {
    error = write_error(path, "not a picture (no pixels)");
    return false;
  }
  // Three bytes a pixel with no gap between rows: a width of 100 means rows of 300 bytes.
  PngPicture picture{width, height, PNG_COLOR_TYPE_RGB, 8, static_cast<size_t>(width) * 3, rgb, {}};
  return write_png_to(path, picture, error);
}

}  // namespace velmora::record
