#include "sharp_bilinear.h"

#include <algorithm>
#include <cstring>

namespace velmora::backends::window {

std::vector<Tap> sharp_taps(int source, int target) {
  std::vector<Tap> taps;
  if (source <= 0 || target <= 0) return taps;
  taps.reserve(target);
  const std::int64_t whole = std::max(1, (target + source - 1) / source);
  const std::int64_t prescaled = whole * source;
  // Output pixel i samples the prescaled picture at ((i + 0.5) * prescaled / target) - 0.5,
  // kept exact as the fraction numerator / denominator.
  const std::int64_t denominator = 2 * std::int64_t{target};
  for (int i = 0; i < target; ++i) {
    std::int64_t numerator = (2 * std::int64_t{i} + 1) * prescaled - target;
    numerator = std::clamp<std::int64_t>(numerator, 0, (prescaled - 1) * denominator);
    std::int64_t at = numerator / denominator;
    std::int64_t fraction = numerator % denominator;
    int first = static_cast<int>(at / whole);
    int second = static_cast<int>(std::min(at + 1, prescaled - 1) / whole);
    int weight = static_cast<int>((fraction * 256 + denominator / 2) / denominator);
    if (first == second || weight == 0) {
      taps.push_back({first, first, 0});
    } else if (weight == 256) {
      taps.push_back({second, second, 0});
    } else {
      taps.push_back({first, second, weight});
    }
  }
  return taps;
}

void SharpBilinear::resize(Size source, Size target) {
  if (source == source_ && target == target_) return;
  source_ = source;
  target_ = target;
  columns_ = sharp_taps(source.width, target.width);
  rows_ = sharp_taps(source.height, target.height);
  for (auto& line : lines_) line.assign(std::max(0, target.width), 0);
  line_row_[0] = line_row_[1] = -1;
}

const std::uint32_t* SharpBilinear::scaled_row(int row, int keep, const std::uint8_t* pixels,
                                               const std::uint32_t* colors) {
  for (int i = 0; i < 2; ++i)
    if (line_row_[i] == row) return lines_[i].data();
  // Rows come in rising order: the lower one is the one not needed again.
  int slot = line_row_[0] <= line_row_[1] ? 0 : 1;
  if (line_row_[slot] == keep) slot ^= 1;
  line_row_[slot] = row;
  const std::uint8_t* source = pixels + static_cast<std::ptrdiff_t>(row) * source_.width;
  std::uint32_t* line = lines_[slot].data();
  for (int x = 0; x < target_.width; ++x) {
    const Tap& tap = columns_[x];
    std::uint32_t color = colors[source[tap.first]];
    line[x] = tap.weight == 0 ? color : blend(color, colors[source[tap.second]], tap.weight);
  }
  return line;
}

void SharpBilinear::scale(const std::uint8_t* pixels, const std::uint32_t* colors,
                          std::uint32_t* out, std::ptrdiff_t stride) {
  // The cached lines belong to the previous picture.
  line_row_[0] = line_row_[1] = -1;
  const std::size_t bytes = static_cast<std::size_t>(target_.width) * sizeof(std::uint32_t);
  for (int y = 0; y < target_.height; ++y, out += stride) {
    const Tap& tap = rows_[y];
    const std::uint32_t* first = scaled_row(tap.first, -1, pixels, colors);
    if (tap.weight == 0) {
      std::memcpy(out, first, bytes);
      continue;
    }
    const std::uint32_t* second = scaled_row(tap.second, tap.first, pixels, colors);
    for (int x = 0; x < target_.width; ++x) out[x] = blend(first[x], second[x], tap.weight);
  }
}

}  // namespace velmora::backends::window
