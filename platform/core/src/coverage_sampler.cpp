#include "velmora/core/coverage_sampler.h"

#include <algorithm>

namespace velmora::core {
namespace {

// Output unit i of n over a page side of size: at least one page unit.
void split(int size, int n, std::vector<int>& starts, std::vector<int>& ends) {
  starts.assign(static_cast<std::size_t>(n) + 1, 0);
  ends.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 0; i < n; ++i) {
    const int start = static_cast<int>(static_cast<long long>(i) * size / n);
    const int end = static_cast<int>(static_cast<long long>(i + 1) * size / n);
    starts[static_cast<std::size_t>(i)] = std::min(start, size - 1);
    ends[static_cast<std::size_t>(i)] = std::max(end, start + 1);
  }
}

// The output units [first, last) whose page units meet [from, to).
struct Span {
  int first, last;
};
Span over(const std::vector<int>& starts, const std::vector<int>& ends, int n, int from, int to) {
  const auto first = std::upper_bound(ends.begin(), ends.begin() + n, from) - ends.begin();
  const auto last = std::lower_bound(starts.begin(), starts.begin() + n, to) - starts.begin();
  return {static_cast<int>(first), static_cast<int>(last)};
}

}  // namespace

void CoverageSampler::resize(int page_width, int page_height, int width, int height) {
  page_width_ = page_width;
  split(page_width, width, column_starts_, column_ends_);
  split(page_height, height, row_starts_, row_ends_);
}

std::uint8_t CoverageSampler::color_of(const std::uint8_t* page, int column, int row) {
  const int x0 = column_starts_[static_cast<std::size_t>(column)];
  const int x1 = column_ends_[static_cast<std::size_t>(column)];
  const int y0 = row_starts_[static_cast<std::size_t>(row)];
  const int y1 = row_ends_[static_cast<std::size_t>(row)];
  // Most output pixels cover one colour besides 0 at most: that one, without
  // counting.
  std::uint8_t only = 0;
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* line = page + static_cast<std::ptrdiff_t>(y) * page_width_;
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t c = line[x];
      if (c == 0 || c == only) continue;
      if (only != 0) return most_common(page, x0, x1, y0, y1);
      only = c;
    }
  }
  return only;
}

std::uint8_t CoverageSampler::most_common(const std::uint8_t* page, int x0, int x1, int y0, int y1) {
  seen_.clear();
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* line = page + static_cast<std::ptrdiff_t>(y) * page_width_;
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t c = line[x];
      if (c != 0 && counts_[c]++ == 0) seen_.push_back(c);
    }
  }
  std::uint8_t best = 0;
  std::uint16_t best_count = 0;
  for (const std::uint8_t c : seen_) {
    if (counts_[c] > best_count) {
      best = c;
      best_count = counts_[c];
    }
    counts_[c] = 0;
  }
  return best;
}

void CoverageSampler::sample(const std::uint8_t* page, std::uint8_t* out, Rect part) {
  const int w = width();
  const Span columns = over(column_starts_, column_ends_, w, part.x, part.x + part.width);
  const Span rows = over(row_starts_, row_ends_, height(), part.y, part.y + part.height);
  for (int row = rows.first; row < rows.last; ++row) {
    std::uint8_t* line = out + static_cast<std::ptrdiff_t>(row) * w;
    for (int column = columns.first; column < columns.last; ++column) line[column] = color_of(page, column, row);
  }
}

void CoverageSampler::sample(const std::uint8_t* page, std::uint8_t* out) {
  const int w = width();
  const int h = height();
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) *out++ = color_of(page, column, row);
  }
}

}  // namespace velmora::core
