// An animated GIF encoded image by image, straight into a temporary file that
// becomes the GIF at end(): memory stays one write buffer, however long the run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "velmora/core/palette.h"

struct GifFileType;

namespace velmora::record {

struct Rect {
  int left, top, width, height;
};

class GifStream {
 public:
  // The GIF name in folder, written through temp_name there.
  GifStream(const Folder& folder, std::string name, std::string temp_name);
  GifStream(const GifStream&) = delete;
  GifStream& operator=(const GifStream&) = delete;
  // Discards the temporary file unless end() succeeded.
  ~GifStream();

  // Header, a screen of that size with palette as the global colours, and
  // endless looping.
  bool begin(int width, int height, std::span<const core::Rgb> palette, std::string& error);
  // The part of screen (width * height pixels, row by row) inside rect,
  // shown for delay_cs hundredths of a second; local_palette, when not empty,
  // stands for the global colours in this image only.
  bool put_image(std::span<std::uint8_t> screen, const Rect& rect, int delay_cs,
                 std::span<const core::Rgb> local_palette, std::string& error);
  // The trailer; then the file replaces the target.
  bool end(std::string& error);
  // Stops and removes the temporary file.
  void discard() noexcept;

 private:
  static int output(GifFileType* gif, const unsigned char* bytes, int size) noexcept;
  bool flush() noexcept;
  bool fail(std::string& error, int gif_error);

  AtomicFile file_;
  GifFileType* gif_ = nullptr;
  int width_ = 0;
  std::vector<unsigned char> buffer_;
  bool io_failed_ = false;  // a write to the file failed: file_.error_number() tells why
};

}  // namespace velmora::record
