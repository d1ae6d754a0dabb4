/*
 * Finds where two pictures of one byte per pixel differ and brings a scaled picture up to date
 * from that. changed_rects gathers differing rows into rectangles, ordered top to bottom;
 * PictureUpdater::update compares the new frame with its stored copy, rescales what those
 * rectangles reach and refreshes the copy for the next call.
 */
#include "changed_region.h"

#include <algorithm>
#include <cstring>

namespace velmora::backends::window {

namespace {

// Unchanged rows between two runs that are still taken into one rectangle,
// and the most rectangles a frame sends before they become one.
constexpr int joined_gap = 4;
constexpr std::size_t most_rects = 32;

// Needs a non-empty list ordered from top to bottom: the top comes from the first rectangle and
// the bottom from the last, while left and right are searched for.
Rect bounding(const std::vector<Rect>& rects) {
  int left = rects.front().x, right = rects.front().x + rects.front().width;
  for (const Rect& r : rects) left = std::min(left, r.x), right = std::max(right, r.x + r.width);
  int top = rects.front().y;
  int bottom = rects.back().y + rects.back().height;
  return {left, top, right - left, bottom - top};
}

}  // namespace

std::vector<Rect> changed_rects(const std::uint8_t* before, const std::uint8_t* after, Size size) {
  std::vector<Rect> rects;
  const auto width = static_cast<std::size_t>(std::max(0, size.width));
  // run_top is -1 while no run is open; right edges are exclusive.
  int run_left = 0, run_right = 0, run_top = -1, last_changed = -1;
  auto close_run = [&] {
    // The height ends at the last changed row, so unchanged rows after it stay out.
    if (run_top >= 0) rects.push_back({run_left, run_top, run_right - run_left, last_changed + 1 - run_top});
    run_top = -1;
  };
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* a = before + y * width;
    const std::uint8_t* b = after + y * width;
    if (std::memcmp(a, b, width) == 0) continue;
    // memcmp found a difference, so both scans stop at a differing byte without a bounds check.
    int left = 0, right = static_cast<int>(width);
    while (a[left] == b[left]) ++left;
    while (a[right - 1] == b[right - 1]) --right;
    // After a change in row 10, one in row 15 still joins (15 - 10 is 5, four unchanged rows
    // between); one in row 16 starts a new run.
    if (run_top >= 0 && y - last_changed > joined_gap + 1) close_run();
    if (run_top < 0) {
      run_top = y, run_left = left, run_right = right;
    } else {
      run_left = std::min(run_left, left), run_right = std::max(run_right, right);
    }
    last_changed = y;
  }
  close_run();
  if (rects.size() > most_rects) rects.assign(1, bounding(rects));
  return rects;
}

const std::vector<Rect>& PictureUpdater::update(const Frame& frame, const std::uint32_t* colors, Size target,
                                                std::uint32_t* out, std::ptrdiff_t stride) {
  const Size size{frame.width, frame.height};
  const std::size_t count = static_cast<std::size_t>(size.width) * size.height;
  // Pixels are colour numbers, so a new palette changes the picture even where no byte differs.
  const bool same_palette =
      palette_.size() == frame.palette.size() && std::equal(palette_.begin(), palette_.end(), frame.palette.begin());
  // Decided before resize, while the scaler still holds the target of the previous update.
  whole_ = !known_ || size != frame_size_ || target != scaler_.target() || !same_palette;
  scaler_.resize(size, target);
  written_.clear();
  if (whole_) {
    scaler_.scale(frame.pixels.data(), colors, out, stride);
    written_.push_back({0, 0, target.width, target.height});
    previous_.assign(frame.pixels.begin(), frame.pixels.begin() + static_cast<std::ptrdiff_t>(count));
    palette_.assign(frame.palette.begin(), frame.palette.end());
    frame_size_ = size;
    known_ = true;
    return written_;
  }
  for (const Rect& part : changed_rects(previous_.data(), frame.pixels.data(), size)) {
    Rect reach = scaler_.reach(part);
    scaler_.scale_part(frame.pixels.data(), colors, out, stride, reach);
    written_.push_back(reach);
    // Outside the rectangles both frames already agree, so copying these parts makes previous_
    // equal to the whole frame.
    for (int y = part.y; y < part.y + part.height; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * size.width + part.x;
      std::memcpy(previous_.data() + at, frame.pixels.data() + at, static_cast<std::size_t>(part.width));
    }
  }
  return written_;
}

}  // namespace velmora::backends::window
