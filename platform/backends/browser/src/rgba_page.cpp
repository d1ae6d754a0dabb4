#include "rgba_page.h"

#include <cstring>

namespace velmora::backends {
namespace {

// Byte order r, g, b, a in memory, whatever the word order.
std::uint32_t rgba_word(core::Rgb color) {
  const std::array<std::uint8_t, 4> bytes{color.r, color.g, color.b, 255};
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data(), sizeof word);
  return word;
}

}  // namespace

void RgbaPage::fill(const Frame& frame) {
  // The palette is the mode's fixed one: the table is rebuilt only on a change.
  if (frame.palette.data() != palette_ || frame.palette.size() != palette_size_) {
    colors_.fill(rgba_word({0, 0, 0}));
    for (std::size_t i = 0; i < frame.palette.size() && i < colors_.size(); ++i) {
      colors_[i] = rgba_word(frame.palette[i]);
    }
    palette_ = frame.palette.data();
    palette_size_ = frame.palette.size();
  }
  const std::size_t count = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  bytes_.resize(count * 4);
  std::uint8_t* out = bytes_.data();
  for (std::size_t i = 0; i < count && i < frame.pixels.size(); ++i, out += 4) {
    std::memcpy(out, &colors_[frame.pixels[i]], 4);
  }
}

}  // namespace velmora::backends
