#include "rgba_page.h"

#include <algorithm>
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

void RgbaPage::convert(const Frame& frame, core::Rect part) {
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                           static_cast<std::size_t>(part.x);
    const std::uint8_t* from = frame.pixels.data() + at;
    std::uint8_t* out = bytes_.data() + at * 4;
    for (int x = 0; x < part.width; ++x, out += 4) std::memcpy(out, &colors_[from[x]], 4);
    std::memcpy(previous_.data() + at, from, static_cast<std::size_t>(part.width));
  }
}

const std::vector<core::Rect>& RgbaPage::update(const Frame& frame) {
  const core::Size size{frame.width, frame.height};
  const std::size_t count = static_cast<std::size_t>(std::max(0, frame.width)) *
                            static_cast<std::size_t>(std::max(0, frame.height));
  changed_.clear();
  if (frame.pixels.size() < count) return changed_;
  const bool same_palette = palette_.size() == frame.palette.size() &&
                            std::equal(palette_.begin(), palette_.end(), frame.palette.begin());
  if (!same_palette) {
    colors_.fill(rgba_word({0, 0, 0}));
    for (std::size_t i = 0; i < frame.palette.size() && i < colors_.size(); ++i) colors_[i] = rgba_word(frame.palette[i]);
    palette_.assign(frame.palette.begin(), frame.palette.end());
  }
  if (!same_palette || size != size_) {
    size_ = size;
    bytes_.resize(count * 4);
    previous_.resize(count);
    changed_.push_back({0, 0, size.width, size.height});
  } else {
    changed_ = core::changed_rects(previous_.data(), frame.pixels.data(), size);
  }
  for (const core::Rect& part : changed_) convert(frame, part);
  return changed_;
}

}  // namespace velmora::backends
