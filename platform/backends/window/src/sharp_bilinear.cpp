#include "sharp_bilinear.h"

#include <algorithm>
#include <cstring>

namespace velmora::backends::window {

namespace {

// blend() over whole rows, byte by byte in 16 bits, which the compiler
// turns into vector code.
void blend_rows(const std::uint32_t* __restrict first, const std::uint32_t* __restrict second,
                std::uint32_t* __restrict out, int width, std::uint32_t weight) {
  const auto* a = reinterpret_cast<const std::uint8_t*>(first);
  const auto* b = reinterpret_cast<const std::uint8_t*>(second);
  auto* o = reinterpret_cast<std::uint8_t*>(out);
  const auto keep = static_cast<std::uint16_t>(256 - weight);
  const auto take = static_cast<std::uint16_t>(weight);
  for (int i = 0; i < 4 * width; ++i)
    o[i] = static_cast<std::uint8_t>((a[i] * keep + b[i] * take + 128) >> 8);
}

// Which targets read each source pixel along one axis; taps only rise.
std::vector<Span> reach_of(const std::vector<Tap>& taps, int source) {
  std::vector<Span> reach(std::max(0, source), {0, 0});
  std::vector<bool> seen(reach.size(), false);
  for (int i = 0; i < static_cast<int>(taps.size()); ++i) {
    for (int s : {taps[i].first, taps[i].second}) {
      if (!seen[s]) reach[s] = {i, i + 1};
      seen[s] = true;
      reach[s].to = i + 1;
    }
  }
  return reach;
}

}  // namespace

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
  first_columns_.clear();
  blends_.clear();
  std::vector<Tap> columns = sharp_taps(source.width, target.width);
  for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
    first_columns_.push_back(columns[x].first);
    if (columns[x].weight != 0)
      blends_.push_back({x, columns[x].second, static_cast<std::uint32_t>(columns[x].weight)});
  }
  rows_ = sharp_taps(source.height, target.height);
  column_reach_ = reach_of(columns, source.width);
  row_reach_ = reach_of(rows_, source.height);
  for (Line& line : lines_) line.own.assign(std::max(0, target.width), 0);
}

void SharpBilinear::scale_row(int row, const std::uint8_t* pixels, const std::uint32_t* colors_in,
                              std::uint32_t* line_out, int x0, int x1) const {
  // Nothing written aliases what is read: the loops need not reload.
  const std::uint8_t* __restrict source = pixels + static_cast<std::ptrdiff_t>(row) * source_.width;
  const std::uint32_t* __restrict colors = colors_in;
  std::uint32_t* __restrict line = line_out;
  if (target_.width == source_.width) {
    for (int x = x0; x < x1; ++x) line[x] = colors[source[x]];
    return;
  }
  const int* __restrict first = first_columns_.data();
  for (int x = x0; x < x1; ++x) line[x] = colors[source[first[x]]];
  auto b = std::lower_bound(blends_.begin(), blends_.end(), x0,
                            [](const Blend& blend, int x) { return blend.x < x; });
  // A colour blended with itself is that colour: inside areas of one colour
  // (most of a picture) a column costs a compare.
  for (; b != blends_.end() && b->x < x1; ++b) {
    const std::uint8_t second = source[b->second];
    if (second != source[first[b->x]]) line[b->x] = blend(line[b->x], colors[second], b->weight);
  }
}

const std::uint32_t* SharpBilinear::scaled_row(int row, int keep, std::uint32_t* into,
                                               const std::uint8_t* pixels, const std::uint32_t* colors,
                                               int x0, int x1) {
  for (const Line& line : lines_)
    if (line.row == row) return line.pixels;
  // Rows come in rising order: the lower one is the one not needed again.
  int slot = lines_[0].row <= lines_[1].row ? 0 : 1;
  if (lines_[slot].row == keep) slot ^= 1;
  Line& line = lines_[slot];
  std::uint32_t* target = into ? into : line.own.data();
  scale_row(row, pixels, colors, target, x0, x1);
  line.row = row;
  line.pixels = target;
  return target;
}

void SharpBilinear::scale(const std::uint8_t* pixels, const std::uint32_t* colors,
                          std::uint32_t* out, std::ptrdiff_t stride) {
  scale_part(pixels, colors, out, stride, {0, 0, target_.width, target_.height});
}

Rect SharpBilinear::reach(Rect part) const {
  const int x1 = std::min(part.x + part.width, source_.width);
  const int y1 = std::min(part.y + part.height, source_.height);
  const int x0 = std::max(0, part.x);
  const int y0 = std::max(0, part.y);
  if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
  const int left = column_reach_[x0].from, right = column_reach_[x1 - 1].to;
  const int top = row_reach_[y0].from, bottom = row_reach_[y1 - 1].to;
  return {left, top, right - left, bottom - top};
}

void SharpBilinear::scale_part(const std::uint8_t* pixels, const std::uint32_t* colors,
                               std::uint32_t* out, std::ptrdiff_t stride, Rect part) {
  const int x0 = std::max(0, part.x), x1 = std::min(target_.width, part.x + part.width);
  const int y0 = std::max(0, part.y), y1 = std::min(target_.height, part.y + part.height);
  if (x0 >= x1 || y0 >= y1) return;
  // The cached lines belong to the previous picture.
  for (Line& line : lines_) line.row = -1;
  const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
  out += y0 * stride;
  for (int y = y0; y < y1; ++y, out += stride) {
    const Tap& tap = rows_[y];
    if (tap.weight == 0) {
      // A row of one source row: scaled straight into place, or copied from
      // where it was scaled to before.
      const std::uint32_t* line = scaled_row(tap.first, -1, out, pixels, colors, x0, x1);
      if (line != out) std::memcpy(out + x0, line + x0, bytes);
      continue;
    }
    const std::uint32_t* first = scaled_row(tap.first, -1, nullptr, pixels, colors, x0, x1);
    const std::uint32_t* second = scaled_row(tap.second, tap.first, nullptr, pixels, colors, x0, x1);
    blend_rows(first + x0, second + x0, out + x0, x1 - x0, static_cast<std::uint32_t>(tap.weight));
  }
}

}  // namespace velmora::backends::window
