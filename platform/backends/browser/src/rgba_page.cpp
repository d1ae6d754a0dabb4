#include "rgba_page.h"

#include <cstring>

namespace velmora::backends {
namespace {

// Byte order r, g, b, a in memory, whatever the word order.
std::uint32_t rgba_word(core::Rgb colour) {
  const std::array<std::uint8_t, 4> bytes{colour.r, colour.g, colour.b, 255};
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data(), sizeof word);
  return word;
}

}  // namespace

void RgbaPage::fill(const Frame& frame) {
  // The palette is the mode's fixed one: the table is rebuilt only on a change.
  if (frame.palette.data() != palette_ || frame.palette.size() != palette_size_) {
    colours_.fill(rgba_word({0, 0, 0}));
    for (std::size_t i = 0; i < frame.palette.size() && i < colours_.size(); ++i) {
      colours_[i] = rgba_word(frame.palette[i]);
    }
    palette_ = frame.palette.data();
    palette_size_ = frame.palette.size();
  }
  const std::size_t count = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  bytes_.resize(count * 4);
  std::uint8_t* out = bytes_.data();
  for (std::size_t i = 0; i < count && i < frame.pixels.size(); ++i, out += 4) {
    std::memcpy(out, &colours_[frame.pixels[i]], 4);
  }
}

}  // namespace velmora::backends
