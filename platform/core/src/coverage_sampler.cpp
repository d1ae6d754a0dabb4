#include "velmora/core/coverage_sampler.h"

#include <algorithm>
#include <cstring>

#include "velmora/core/byte_words.h"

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

constexpr int strip_width = 32;

}  // namespace

void CoverageSampler::resize(int page_width, int page_height, int width, int height) {
  page_width_ = page_width;
  page_height_ = page_height;
  column_any_.assign(static_cast<std::size_t>(page_width), 0);
  column_all_.assign(static_cast<std::size_t>(page_width), 0);
  strip_changed_.assign(static_cast<std::size_t>((page_width + strip_width - 1) / strip_width), 0);
  split(page_width, width, column_starts_, column_ends_);
  split(page_height, height, row_starts_, row_ends_);
}

// Counted run by run in reading order, so that of equals the first seen
// wins. A run goes on into the next row: boxes over faces are mostly runs,
// and a count per pixel waits on the one before.
std::uint8_t CoverageSampler::most_common(const std::uint8_t* page, int x0, int x1, int y0, int y1) {
  int seen = 0;
  std::uint8_t run = 0;
  int length = 0;
  const auto count_run = [&] {
    if (run == 0) return;
    if (counts_[run] == 0) seen_[static_cast<std::size_t>(seen++)] = run;
    counts_[run] = static_cast<std::uint16_t>(counts_[run] + length);
  };
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* line = page + static_cast<std::ptrdiff_t>(y) * page_width_;
    for (int x = x0; x < x1; ++x) {
      if (line[x] == run) {
        ++length;
        continue;
      }
      count_run();
      run = line[x];
      length = 1;
    }
  }
  count_run();
  std::uint8_t best = 0;
  std::uint16_t best_count = 0;
  for (int i = 0; i < seen; ++i) {
    const std::uint8_t c = seen_[static_cast<std::size_t>(i)];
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
    for (int column = columns.first; column < columns.last; ++column) line[column] = box_color(page, column, y0, y1);
  }
  return {columns.first, rows.first, columns.last - columns.first, rows.last - rows.first};
}

// Of one colour besides 0 (or none) exactly where its columns' pixels
// ORed equal them ANDed; only the others are counted. Once the two differ
// more columns cannot make them agree, so a box stops there.
inline std::uint8_t CoverageSampler::box_color(const std::uint8_t* page, int column, int y0, int y1) {
  const int x0 = column_starts_[static_cast<std::size_t>(column)];
  const int x1 = column_ends_[static_cast<std::size_t>(column)];
  std::uint8_t any = 0, all = 0xFF;
  for (int x = x0; x < x1; ++x) {
    any = static_cast<std::uint8_t>(any | column_any_[static_cast<std::size_t>(x)]);
    all = static_cast<std::uint8_t>(all & column_all_[static_cast<std::size_t>(x)]);
    if (any != 0 && any != all) return most_common(page, x0, x1, y0, y1);
  }
  return any;
}

void CoverageSampler::sample_changes(const std::uint8_t* page, std::uint8_t* seen, std::uint8_t* out,
                                     std::vector<Rect>& parts) {
  const int w = width();
  const auto page_width = static_cast<std::size_t>(page_width_);
  copies_.clear();
  for (int row = 0; row < height(); ++row) {
    const int y0 = row_starts_[static_cast<std::size_t>(row)];
    const int y1 = row_ends_[static_cast<std::size_t>(row)];
    const std::size_t at = static_cast<std::size_t>(y0) * page_width;
    // A band's rows lie together, so an unchanged band is one compare.
    if (std::memcmp(seen + at, page + at, static_cast<std::size_t>(y1 - y0) * page_width) == 0) continue;
    mark_changed_strips(page, seen, y0, y1);
    std::uint8_t* line = out + static_cast<std::ptrdiff_t>(row) * w;
    const int strips = static_cast<int>(strip_changed_.size());
    int done = 0;  // output columns before this are sampled
    for (int strip = 0; strip < strips;) {
      if (strip_changed_[static_cast<std::size_t>(strip)] == 0) {
        ++strip;
        continue;
      }
      const int from = strip;
      while (strip < strips && strip_changed_[static_cast<std::size_t>(strip)] != 0) ++strip;
      const int left = from * strip_width, right = std::min(page_width_, strip * strip_width);
      copies_.push_back({left, y0, right - left, y1 - y0});
      Span columns = over(column_starts_, column_ends_, w, left, right);
      columns.first = std::max(columns.first, done);
      if (columns.first >= columns.last) continue;
      summarize_columns(page, column_starts_[static_cast<std::size_t>(columns.first)],
                        column_ends_[static_cast<std::size_t>(columns.last - 1)], y0, y1);
      for (int column = columns.first; column < columns.last; ++column) line[column] = box_color(page, column, y0, y1);
      parts.push_back({columns.first, row, columns.last - columns.first, 1});
      done = columns.last;
    }
  }
  // Only now: growing, bands share page rows, and each must be compared
  // with the page as it was.
  for (const Rect& r : copies_) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * page_width + static_cast<std::size_t>(r.x);
      std::memcpy(seen + at, page + at, static_cast<std::size_t>(r.width));
    }
  }
}

// Which strips of page columns differ from seen in rows [y0, y1): changes
// far apart in a band (two rocks) are sampled apart.
void CoverageSampler::mark_changed_strips(const std::uint8_t* page, const std::uint8_t* seen, int y0, int y1) {
  std::uint8_t* changed = strip_changed_.data();
  const auto strips = static_cast<int>(strip_changed_.size());
  const int whole = page_width_ / strip_width;  // the strips of full width
  std::fill(changed, changed + strips, std::uint8_t{0});
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* now = page + static_cast<std::ptrdiff_t>(y) * page_width_;
    const std::uint8_t* then = seen + static_cast<std::ptrdiff_t>(y) * page_width_;
    if (std::memcmp(now, then, static_cast<std::size_t>(page_width_)) == 0) continue;
    for (int strip = 0; strip < whole; ++strip) {
      if (changed[strip] != 0) continue;
      const int left = strip * strip_width;
      std::uint64_t differ = 0;
      for (int i = 0; i < strip_width; i += 8) differ |= word_at(now + left + i) ^ word_at(then + left + i);
      changed[strip] = differ != 0;
    }
    if (whole < strips && changed[whole] == 0) {
      const int left = whole * strip_width;
      changed[whole] = std::memcmp(now + left, then + left, static_cast<std::size_t>(page_width_ - left)) != 0;
    }
  }
}

// Each page column of [left, right) over rows [y0, y1): its pixels ORed
// and, leaving out 0, ANDed. All its pixels besides 0 are one colour
// exactly where the two agree, or it has none. Plain loops over whole
// rows, which the compiler runs many columns at a time.
void CoverageSampler::summarize_columns(const std::uint8_t* page, int left, int right, int y0, int y1) {
  std::uint8_t* any = column_any_.data();
  std::uint8_t* all = column_all_.data();
  std::fill(any + left, any + right, std::uint8_t{0});
  std::fill(all + left, all + right, std::uint8_t{0xFF});
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* line = page + static_cast<std::ptrdiff_t>(y) * page_width_;
    for (int x = left; x < right; ++x) {
      const std::uint8_t c = line[x];
      any[x] = static_cast<std::uint8_t>(any[x] | c);
      all[x] = static_cast<std::uint8_t>(all[x] & (c == 0 ? 0xFF : c));
    }
  }
}

void CoverageSampler::sample(const std::uint8_t* page, std::uint8_t* out) {
  sample(page, out, {0, 0, page_width_, page_height_});
}

}  // namespace velmora::core
