// Frame times in whole ticks of a file's own clock (hundredths of a second
// in a GIF, 90000ths in an MP4). Each frame ends at the clock's time rounded,
// so the rounding of one frame carries to the next and the frames' lengths
// add up to the time the run showed them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::record {

class FrameClock {
 public:
  explicit FrameClock(double ticks_per_second) : ticks_per_second_(ticks_per_second) {}

  // The first frame was shown at seconds.
  void start(double seconds) { start_ = seconds; }
  // The ticks from the end of the frame before to seconds; 0 when seconds
  // is no later (or not a time at all).
  std::int64_t until(double seconds) {
    const double elapsed = (seconds - start_) * ticks_per_second_;
    const std::int64_t end = std::isfinite(elapsed) ? std::llround(std::clamp(elapsed, 0.0, 1e15)) : written_;
    const std::int64_t ticks = std::max<std::int64_t>(end - written_, 0);
    written_ = std::max(written_, end);
    return ticks;
  }
  // The ticks given to the frames so far.
  std::int64_t written() const { return written_; }
  // Ticks the clock on without a time: for the last frame, which nothing ends.
  void add(std::int64_t ticks) { written_ += ticks; }

 private:
  double ticks_per_second_;
  double start_ = 0;
  std::int64_t written_ = 0;
};

}  // namespace velmora::record
