#include "sharp_bilinear.h"

#include <algorithm>
#include <cstring>

#include "velmora/core/byte_words.h"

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
  second_columns_.clear();
  column_weights_.clear();
  std::vector<Tap> columns = sharp_taps(source.width, target.width);
  for (const Tap& column : columns) {
    first_columns_.push_back(column.first);
    second_columns_.push_back(column.second);
    column_weights_.push_back(static_cast<std::uint32_t>(column.weight));
  }
  // Second taps only rise, so each source column's end is found once.
  solid_end_.assign(static_cast<std::size_t>(std::max(0, source.width)), 0);
  int x = 0;
  for (int s = 0; s < source.width; ++s) {
    while (x < target.width && second_columns_[x] <= s) ++x;
    solid_end_[s] = x;
  }
  rows_ = sharp_taps(source.height, target.height);
  column_reach_ = reach_of(columns, source.width);
  row_reach_ = reach_of(rows_, source.height);
  for (Line& line : lines_) line.own.assign(std::max(0, target.width), 0);
}

namespace {

// One past the last of source[from, limit) equal to source[from], a word
// at a time: most runs end inside their first word.
int run_end(const std::uint8_t* source, int from, int limit) {
  const std::uint64_t eight = 0x0101010101010101u * source[from];
  int end = from + 1;
  for (; end + 8 <= limit; end += 8) {
    if (const std::uint64_t differ = core::word_at(source + end) ^ eight) return end + core::first_byte_set(differ);
  }
  while (end < limit && source[end] == source[from]) ++end;
  return end;
}

}  // namespace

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
  // Along a run of one colour number every column whose taps both lie in
  // the run is that colour (a colour blended with itself is that colour);
  // only a column reading across the run's end blends, with the next run.
  const int* first = first_columns_.data();
  const int* second = second_columns_.data();
  const int limit = second[x1 - 1] + 1;
  for (int x = x0; x < x1;) {
    const int end = run_end(source, first[x], limit);
    const std::uint32_t color = colors[source[first[x]]];
    const int solid = std::min(x1, solid_end_[end - 1]);
    if (solid > x) std::fill(line + x, line + solid, color), x = solid;
    if (x < x1 && first[x] < end) {
      line[x] = blend(color, colors[source[second[x]]], column_weights_[x]);
      ++x;
    }
  }
}

const std::uint32_t* SharpBilinear::scaled_row(int row, int keep, std::uint32_t* into,
                                               const std::uint8_t* pixels, const std::uint32_t* colors) {
  for (const Line& line : lines_)
    if (line.row == row) return line.pixels;
  // Rows come in rising order: the lower one is the one not needed again.
  int slot = lines_[0].row <= lines_[1].row ? 0 : 1;
  if (lines_[slot].row == keep) slot ^= 1;
  Line& line = lines_[slot];
  std::uint32_t* target = into ? into : line.own.data();
  for (const Span& span : spans_) scale_row(row, pixels, colors, target, span.from, span.to);
  line.row = row;
  line.pixels = target;
  return target;
}

namespace {

// The next stretch of [from, to) where rows a and b differ, found a word at
// a time: it starts at the first byte that differs and ends at the next
// word alike in both (or at to), so bytes alike inside it are taken along.
// Empty (from == to) when the rest is alike.
Span next_difference(const std::uint8_t* a, const std::uint8_t* b, int from, int to) {
  while (from + 8 <= to && core::word_at(a + from) == core::word_at(b + from)) from += 8;
  while (from < to && a[from] == b[from]) ++from;
  if (from == to) return {to, to};
  int end = from + 1;
  while (end + 8 <= to && core::word_at(a + end) != core::word_at(b + end)) end += 8;
  return {from, end + 8 <= to ? end : to};
}

void copy_pixels(const std::uint32_t* from, std::uint32_t* to, int x0, int x1) {
  if (x1 > x0) std::memcpy(to + x0, from + x0, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
}

}  // namespace

void SharpBilinear::mix_rows(const Tap& tap, const std::uint8_t* pixels, const std::uint32_t* colors,
                             const std::uint32_t* first, const std::uint32_t*& second, std::uint32_t* out,
                             Span span) {
  // A pixel alike in both rows mixes to itself: only the target columns
  // reading a source pixel that differs need the mix.
  const std::uint8_t* row_a = pixels + static_cast<std::ptrdiff_t>(tap.first) * source_.width;
  const std::uint8_t* row_b = pixels + static_cast<std::ptrdiff_t>(tap.second) * source_.width;
  const int to = second_columns_[span.to - 1] + 1;
  int done = span.from;
  for (Span source = next_difference(row_a, row_b, first_columns_[span.from], to); source.from < to;
       source = next_difference(row_a, row_b, source.to, to)) {
    if (!second) second = scaled_row(tap.second, tap.first, nullptr, pixels, colors);
    const int left = std::max(done, column_reach_[source.from].from);
    const int right = std::min(span.to, column_reach_[source.to - 1].to);
    copy_pixels(first, out, done, left);
    if (right > left)
      blend_rows(first + left, second + left, out + left, right - left, static_cast<std::uint32_t>(tap.weight));
    done = std::max(done, right);
  }
  copy_pixels(first, out, done, span.to);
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
  scale_parts(pixels, colors, out, stride, std::span<const Rect>(&part, 1));
}

bool SharpBilinear::take_spans(int y) {
  next_spans_.clear();
  for (const Rect& part : parts_) {
    if (y < part.y || y >= part.y + part.height) continue;
    const Span span{part.x, part.x + part.width};
    if (!next_spans_.empty() && span.from <= next_spans_.back().to)
      next_spans_.back().to = std::max(next_spans_.back().to, span.to);
    else
      next_spans_.push_back(span);
  }
  const bool same = next_spans_ == spans_;
  spans_.swap(next_spans_);
  return same;
}

void SharpBilinear::scale_parts(const std::uint8_t* pixels, const std::uint32_t* colors,
                                std::uint32_t* out, std::ptrdiff_t stride, std::span<const Rect> parts) {
  parts_.clear();
  int top = target_.height, bottom = 0;
  for (const Rect& part : parts) {
    const int x0 = std::max(0, part.x), x1 = std::min(target_.width, part.x + part.width);
    const int y0 = std::max(0, part.y), y1 = std::min(target_.height, part.y + part.height);
    if (x0 >= x1 || y0 >= y1) continue;
    parts_.push_back({x0, y0, x1 - x0, y1 - y0});
    top = std::min(top, y0), bottom = std::max(bottom, y1);
  }
  std::sort(parts_.begin(), parts_.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
  // The cached lines belong to the previous picture.
  for (Line& line : lines_) line.row = -1;
  spans_.clear();
  // The parts holding a row change only where one begins or ends.
  cuts_.clear();
  for (const Rect& part : parts_) cuts_.insert(cuts_.end(), {part.y, part.y + part.height});
  std::sort(cuts_.begin(), cuts_.end());
  auto cut = cuts_.begin();
  out += top * stride;
  for (int y = top; y < bottom; ++y, out += stride) {
    if (cut != cuts_.end() && *cut == y) {
      while (cut != cuts_.end() && *cut == y) ++cut;
      // A cached line holds only the columns of the spans it was scaled for.
      if (!take_spans(y))
        for (Line& line : lines_) line.row = -1;
    }
    if (!spans_.empty()) scale_target_row(y, pixels, colors, out);
  }
}

void SharpBilinear::scale_target_row(int y, const std::uint8_t* pixels, const std::uint32_t* colors,
                                     std::uint32_t* out) {
  const Tap& tap = rows_[y];
  if (tap.weight == 0) {
    // A row of one source row: scaled straight into place, or copied from
    // where it was scaled to before.
    const std::uint32_t* line = scaled_row(tap.first, -1, out, pixels, colors);
    if (line != out)
      for (const Span& span : spans_) copy_pixels(line, out, span.from, span.to);
    return;
  }
  const std::uint32_t* first = scaled_row(tap.first, -1, nullptr, pixels, colors);
  const std::uint32_t* second = nullptr;
  for (const Span& span : spans_) mix_rows(tap, pixels, colors, first, second, out, span);
}

}  // namespace velmora::backends::window
