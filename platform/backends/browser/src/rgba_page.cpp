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

// Eight bytes at a time: the module's memcmp goes byte by byte, and most
// of a page is equal bytes.
bool same_row(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
  std::size_t i = 0;
  for (; i + 32 <= length; i += 32) {
    std::uint64_t x[4], y[4];
    std::memcpy(x, a + i, 32);
    std::memcpy(y, b + i, 32);
    if (((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) != 0) return false;
  }
  for (; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

void RgbaPage::take(const Frame& frame) {
  const core::Size size{frame.width, frame.height};
  const std::size_t count = static_cast<std::size_t>(std::max(0, frame.width)) *
                            static_cast<std::size_t>(std::max(0, frame.height));
  if (frame.pixels.size() < count) return;
  if (size != size_ || taken_.size() != count) {
    size_ = size;
    taken_.resize(count);
    whole_ = true;
  }
  // One copy of the whole page: far cheaper in the module than finding the
  // rows that changed, which waits until the page may paint.
  std::memcpy(taken_.data(), frame.pixels.data(), count);
  if (palette_.size() != frame.palette.size() ||
      !std::equal(palette_.begin(), palette_.end(), frame.palette.begin())) {
    palette_.assign(frame.palette.begin(), frame.palette.end());
    whole_ = true;
  }
}

void RgbaPage::convert(core::Rect part) {
  const auto width = static_cast<std::size_t>(size_.width);
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(part.x);
    const std::uint8_t* from = taken_.data() + at;
    std::uint8_t* out = bytes_.data() + at * 4;
    for (int x = 0; x < part.width; ++x, out += 4) std::memcpy(out, &colors_[from[x]], 4);
    std::memcpy(shown_.data() + at, from, static_cast<std::size_t>(part.width));
  }
}

const std::vector<core::Rect>& RgbaPage::update() {
  changed_.clear();
  if (whole_) {
    whole_ = false;
    colors_.fill(rgba_word({0, 0, 0}));
    for (std::size_t i = 0; i < palette_.size() && i < colors_.size(); ++i) colors_[i] = rgba_word(palette_[i]);
    bytes_.resize(taken_.size() * 4);
    shown_.resize(taken_.size());
    changed_.push_back({0, 0, size_.width, size_.height});
  } else {
    const auto width = static_cast<std::size_t>(std::max(0, size_.width));
    core::Rows differing{0, 0};
    for (int y = 0; y < size_.height; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * width;
      if (!same_row(shown_.data() + at, taken_.data() + at, width)) differing = differing.joined({y, y + 1});
    }
    if (!differing.empty()) changed_ = core::changed_rects(shown_.data(), taken_.data(), size_, differing);
  }
  for (const core::Rect& part : changed_) convert(part);
  return changed_;
}

}  // namespace velmora::backends
