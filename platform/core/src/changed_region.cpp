#include "velmora/core/changed_region.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmora::core {

namespace {

// The page is looked at in strips of columns, so that changes far apart in
// the same rows (two rocks) are two small rectangles, not one wide one; a
// few unchanged rows between two runs are taken along; past the most
// rectangles a frame sends they become one.
constexpr int strip_width = 32;
constexpr int joined_gap = 4;
constexpr std::size_t most_rects = 64;

struct Span {
  int from;
  int to;
};

Rect bounding(const std::vector<Rect>& rects) {
  int left = rects.front().x, right = left + rects.front().width;
  int top = rects.front().y, bottom = top + rects.front().height;
  for (const Rect& r : rects) {
    left = std::min(left, r.x), right = std::max(right, r.x + r.width);
    top = std::min(top, r.y), bottom = std::max(bottom, r.y + r.height);
  }
  return {left, top, right - left, bottom - top};
}

// Where a strip's bytes differ: [left, right) within it, empty when they are
// the same. A full strip is looked at in four words rather than through
// calls and a byte at a time.
Span differing(const std::uint8_t* a, const std::uint8_t* b, int length) {
  if (length != strip_width || std::endian::native != std::endian::little) {
    int left = 0, right = length;
    while (left < length && a[left] == b[left]) ++left;
    if (left == length) return {0, 0};
    while (a[right - 1] == b[right - 1]) --right;
    return {left, right};
  }
  std::uint64_t differ[strip_width / 8];
  for (int i = 0; i < strip_width / 8; ++i) {
    std::uint64_t x, y;
    std::memcpy(&x, a + 8 * i, 8);
    std::memcpy(&y, b + 8 * i, 8);
    differ[i] = x ^ y;
  }
  int first = 0, last = strip_width / 8 - 1;
  while (first <= last && differ[first] == 0) ++first;
  if (first > last) return {0, 0};
  while (differ[last] == 0) --last;
  // The lowest byte of a word is its first.
  return {8 * first + std::countr_zero(differ[first]) / 8, 8 * last + 8 - std::countl_zero(differ[last]) / 8};
}

// The run of changed rows a strip is in.
struct Run {
  int top = -1;
  int last = -1;
  int left = 0;
  int right = 0;
};

}  // namespace

std::vector<Rect> changed_rects(const std::uint8_t* before, const std::uint8_t* after, Size size) {
  return changed_rects(before, after, size, {0, size.height});
}

Rows copy_changed_rows(const std::uint8_t* from, std::uint8_t* into, Size size) {
  const auto width = static_cast<std::size_t>(std::max(0, size.width));
  Rows changed{0, 0};
  for (int y = 0; y < size.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    if (std::memcmp(from + at, into + at, width) == 0) continue;
    std::memcpy(into + at, from + at, width);
    changed = changed.joined({y, y + 1});
  }
  return changed;
}

std::vector<Rect> changed_rects(const std::uint8_t* before, const std::uint8_t* after, Size size, Rows within) {
  std::vector<Rect> rects;
  const auto width = static_cast<std::size_t>(std::max(0, size.width));
  const int strips = (size.width + strip_width - 1) / strip_width;
  std::vector<Run> runs(static_cast<std::size_t>(std::max(0, strips)));
  auto close = [&](Run& run) {
    if (run.top >= 0) rects.push_back({run.left, run.top, run.right - run.left, run.last + 1 - run.top});
    run.top = -1;
  };
  for (int y = std::max(0, within.top); y < std::min(size.height, within.bottom); ++y) {
    const std::uint8_t* a = before + y * width;
    const std::uint8_t* b = after + y * width;
    if (std::memcmp(a, b, width) == 0) continue;
    for (int strip = 0; strip < strips; ++strip) {
      const int start = strip * strip_width;
      const Span differ = differing(a + start, b + start, std::min(size.width, start + strip_width) - start);
      if (differ.to == 0) continue;
      const int left = start + differ.from, right = start + differ.to;
      Run& run = runs[static_cast<std::size_t>(strip)];
      if (run.top >= 0 && y - run.last > joined_gap + 1) close(run);
      if (run.top < 0) {
        run.top = y, run.left = left, run.right = right;
      } else {
        run.left = std::min(run.left, left), run.right = std::max(run.right, right);
      }
      run.last = y;
    }
  }
  for (Run& run : runs) close(run);
  if (rects.size() > most_rects) rects.assign(1, bounding(rects));
  return rects;
}

}  // namespace velmora::core
