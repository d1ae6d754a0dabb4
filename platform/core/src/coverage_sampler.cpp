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

void CoverageSampler::sample(const std::uint8_t* page, std::uint8_t* out) {
  const int w = width();
  const int h = height();
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) *out++ = color_of(page, column, row);
  }
}

}  // namespace velmora::core
