/*
 * Turns a picture of colour numbers into one image command for the terminal. The numbers become
 * RGB triples, zlib packs them, base64 makes the result printable, and the text goes out in
 * chunks. The stages hand over through member strings, overwritten by the next picture.
 */
#include "kitty_writer.h"

#include <zlib.h>

#include <algorithm>

namespace velmora::backends::terminal {

void append_base64(std::string_view bytes, std::string& out) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += digits[v >> 18];
    out += digits[(v >> 12) & 63];
    out += digits[(v >> 6) & 63];
    out += digits[v & 63];
  }
  const std::size_t left = bytes.size() - i;
  if (left == 0) return;
  // One or two bytes are left, filled up with zero bits and padded to four characters: the single
  // byte 0x4D gives "TQ==".
  unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
  if (left == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
  out += digits[v >> 18];
  out += digits[(v >> 12) & 63];
  out += left == 2 ? digits[(v >> 6) & 63] : '=';
  out += '=';
}

void KittyWriter::write(const std::uint8_t* picture, int width, int height, std::span<const core::Rgb> palette,
                        std::string& out) {
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  rgb_.resize(3 * pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    // A number past the palette's end turns black instead of reading outside it.
    const core::Rgb c = picture[i] < palette.size() ? palette[picture[i]] : core::Rgb{0, 0, 0};
    rgb_[3 * i] = static_cast<char>(c.r);
    rgb_[3 * i + 1] = static_cast<char>(c.g);
    rgb_[3 * i + 2] = static_cast<char>(c.b);
  }
  // Compressed: a page of few colours, mostly black, shrinks many times.
  uLongf packed_size = compressBound(static_cast<uLong>(rgb_.size()));
  // Room for the worst case; compress2 then sets packed_size to the length used, so only that much
  // of packed_ counts.
  packed_.resize(packed_size);
  const bool packed = compress2(reinterpret_cast<Bytef*>(packed_.data()), &packed_size,
                                reinterpret_cast<const Bytef*>(rgb_.data()), static_cast<uLong>(rgb_.size()),
                                Z_BEST_SPEED) == Z_OK;
  text_.clear();
  append_base64(packed ? std::string_view(packed_.data(), packed_size) : std::string_view(rgb_), text_);
  // Image 1 each time: a new one replaces the one before. q=2: no answers;
  // C=1: the cursor stays, so the screen never scrolls.
  const std::string first = std::string("a=T,f=24,i=1,q=2,C=1,") + (packed ? "o=z," : "") +
                            "s=" + std::to_string(width) + ",v=" + std::to_string(height);
  // Only the first chunk carries the image's keys; m=1 says more follows. 10000 characters go as
  // 4096, 4096 and 1808. The at == 0 case sends one chunk even for empty text.
  for (std::size_t at = 0; at < text_.size() || at == 0; at += chunk) {
    const bool last = at + chunk >= text_.size();
    out += "\x1b_G";
    if (at == 0) out += first + ",";
    out += last ? "m=0;" : "m=1;";
    out.append(text_, at, std::min(chunk, text_.size() - std::min(at, text_.size())));
    out += "\x1b\\";
    if (last) break;
  }
}

}  // namespace velmora::backends::terminal
