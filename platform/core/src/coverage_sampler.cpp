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

// What a box holds so far, merged with one more colour: 0 while all is 0,
// the one colour besides 0 while there is one, mixed past that.
constexpr std::uint16_t mixed = 0x100;
// One choice, without branches: where either is 0 or both are alike, their
// bits together are the answer.
constexpr std::uint16_t merged(std::uint16_t so_far, std::uint16_t next) {
  return so_far == 0 || next == 0 || so_far == next ? static_cast<std::uint16_t>(so_far | next) : mixed;
}

}  // namespace

void CoverageSampler::resize(int page_width, int page_height, int width, int height) {
  page_width_ = page_width;
  page_height_ = page_height;
  column_colors_.assign(static_cast<std::size_t>(page_width), 0);
  column_filled_.assign(static_cast<std::size_t>(page_width), 0);
  split(page_width, width, column_starts_, column_ends_);
  split(page_height, height, row_starts_, row_ends_);
}

// From the columns' summaries: a column of one colour adds its filled
// pixels at once, only a mixed one is counted pixel by pixel. Equals are
// settled in reading order.
std::uint8_t CoverageSampler::most_common(const std::uint8_t* page, int x0, int x1, int y0, int y1) {
  seen_.clear();
  const auto add = [this](std::uint8_t c, int n) {
    if (counts_[c] == 0) seen_.push_back(c);
    counts_[c] = static_cast<std::uint16_t>(counts_[c] + n);
  };
  for (int x = x0; x < x1; ++x) {
    const std::uint16_t color = column_colors_[static_cast<std::size_t>(x)];
    if (color == 0) continue;
    if (color != mixed) {
      add(static_cast<std::uint8_t>(color), column_filled_[static_cast<std::size_t>(x)]);
      continue;
    }
    for (int y = y0; y < y1; ++y) {
      if (const std::uint8_t c = page[static_cast<std::ptrdiff_t>(y) * page_width_ + x]; c != 0) add(c, 1);
    }
  }
  std::uint8_t best = 0;
  std::uint16_t best_count = 0;
  bool tied = false;
  for (const std::uint8_t c : seen_) {
    if (counts_[c] > best_count) {
      best = c;
      best_count = counts_[c];
      tied = false;
    } else if (counts_[c] == best_count) {
      tied = true;
    }
    counts_[c] = 0;
  }
  return tied ? most_common_in_reading_order(page, x0, x1, y0, y1) : best;
}

std::uint8_t CoverageSampler::most_common_in_reading_order(const std::uint8_t* page, int x0, int x1, int y0, int y1) {
  seen_.clear();
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* line = page + static_cast<std::ptrdiff_t>(y) * page_width_;
    // A run of one colour is counted at once: boxes over faces are mostly
    // runs, and a count per pixel waits on the one before.
    for (int x = x0; x < x1;) {
      const std::uint8_t c = line[x];
      const int start = x;
      while (++x < x1 && line[x] == c) {}
      if (c == 0) continue;
      if (counts_[c] == 0) seen_.push_back(c);
      counts_[c] = static_cast<std::uint16_t>(counts_[c] + (x - start));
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

Rect CoverageSampler::sample(const std::uint8_t* page, std::uint8_t* out, Rect part) {
  const int w = width();
  const Span columns = over(column_starts_, column_ends_, w, part.x, part.x + part.width);
  const Span rows = over(row_starts_, row_ends_, height(), part.y, part.y + part.height);
  if (columns.first >= columns.last || rows.first >= rows.last) return {0, 0, 0, 0};
  const int left = column_starts_[static_cast<std::size_t>(columns.first)];
  const int right = column_ends_[static_cast<std::size_t>(columns.last - 1)];
  for (int row = rows.first; row < rows.last; ++row) {
    const int y0 = row_starts_[static_cast<std::size_t>(row)];
    const int y1 = row_ends_[static_cast<std::size_t>(row)];
    summarize_columns(page, left, right, y0, y1);
    std::uint8_t* line = out + static_cast<std::ptrdiff_t>(row) * w;
    for (int column = columns.first; column < columns.last; ++column) {
      const int x0 = column_starts_[static_cast<std::size_t>(column)];
      const int x1 = column_ends_[static_cast<std::size_t>(column)];
      std::uint16_t color = column_colors_[static_cast<std::size_t>(x0)];
      for (int x = x0 + 1; x < x1; ++x) color = merged(color, column_colors_[static_cast<std::size_t>(x)]);
      line[column] = color == mixed ? most_common(page, x0, x1, y0, y1) : static_cast<std::uint8_t>(color);
    }
  }
  return {columns.first, rows.first, columns.last - columns.first, rows.last - rows.first};
}

// Each page column of [left, right) over rows [y0, y1), merged down: a pass
// the compiler runs many columns at a time, so that most boxes need no
// counting and no branch per pixel.
void CoverageSampler::summarize_columns(const std::uint8_t* page, int left, int right, int y0, int y1) {
  std::uint16_t* colors = column_colors_.data();
  const std::uint8_t* first = page + static_cast<std::ptrdiff_t>(y0) * page_width_;
  std::uint16_t* filled = column_filled_.data();
  for (int x = left; x < right; ++x) {
    colors[x] = first[x];
    filled[x] = first[x] != 0;
  }
  for (int y = y0 + 1; y < y1; ++y) {
    const std::uint8_t* line = page + static_cast<std::ptrdiff_t>(y) * page_width_;
    for (int x = left; x < right; ++x) {
      colors[x] = merged(colors[x], line[x]);
      filled[x] = static_cast<std::uint16_t>(filled[x] + (line[x] != 0));
    }
  }
}

void CoverageSampler::sample(const std::uint8_t* page, std::uint8_t* out) {
  sample(page, out, {0, 0, page_width_, page_height_});
}

}  // namespace velmora::core
