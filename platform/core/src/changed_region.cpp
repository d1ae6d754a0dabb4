#include "velmora/core/changed_region.h"

#include <algorithm>
#include <cstring>

#include "velmora/core/byte_words.h"

namespace velmora::core {

namespace {

// The page is looked at in strips of columns, so that changes far apart in
// the same rows (two rocks) are two small rectangles, not one wide one; a
// few unchanged rows between two runs are taken along; past the most
// rectangles a frame sends they become one.
constexpr int strip_width = 32;
constexpr int joined_gap = 4;
constexpr std::size_t most_rects = 64;

Rect bounding(const std::vector<Rect>& rects) {
  int left = rects.front().x, right = left + rects.front().width;
  int top = rects.front().y, bottom = top + rects.front().height;
  for (const Rect& r : rects) {
    left = std::min(left, r.x), right = std::max(right, r.x + r.width);
    top = std::min(top, r.y), bottom = std::max(bottom, r.y + r.height);
  }
  return {left, top, right - left, bottom - top};
}

// Whether a strip's bytes are the same, a full strip in four words rather
// than through a call.
bool same_strip(const std::uint8_t* a, const std::uint8_t* b, int length) {
  if (length != strip_width) return std::memcmp(a, b, static_cast<std::size_t>(length)) == 0;
  std::uint64_t differ = 0;
  for (int i = 0; i < strip_width; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    differ |= x ^ y;
  }
  return differ == 0;
}

// Where a and b first differ in [from, to), and one past where they last
// do; they differ somewhere there. A word at a time, as most strips of a
// changed row differ in a few bytes.
int first_difference(const std::uint8_t* a, const std::uint8_t* b, int from, int to) {
  for (; from + 8 <= to; from += 8) {
    if (const std::uint64_t x = word_at(a + from) ^ word_at(b + from)) return from + first_byte_set(x);
  }
  while (a[from] == b[from]) ++from;
  return from;
}
int end_of_difference(const std::uint8_t* a, const std::uint8_t* b, int from, int to) {
  for (; to - 8 >= from; to -= 8) {
    if (const std::uint64_t x = word_at(a + to - 8) ^ word_at(b + to - 8)) return to - 8 + last_byte_set(x) + 1;
  }
  while (a[to - 1] == b[to - 1]) --to;
  return to;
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
      int left = strip * strip_width;
      int right = std::min(size.width, left + strip_width);
      if (same_strip(a + left, b + left, right - left)) continue;
      Run& run = runs[static_cast<std::size_t>(strip)];
      if (run.top >= 0 && y - run.last > joined_gap + 1) close(run);
      if (run.top < 0) run.top = y, run.left = right, run.right = left;
      // A run already as wide as its strip cannot widen: the search for
      // where the change begins and ends is needed only while it can.
      if (run.left > left || run.right < right) {
        const int first = first_difference(a, b, left, right);
        run.left = std::min(run.left, first);
        run.right = std::max(run.right, end_of_difference(a, b, first, right));
      }
      run.last = y;
    }
  }
  for (Run& run : runs) close(run);
  if (rects.size() > most_rects) rects.assign(1, bounding(rects));
  return rects;
}

}  // namespace velmora::core
