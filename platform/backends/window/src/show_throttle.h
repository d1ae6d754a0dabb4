// Lets frames through to the screen at most at the display's refresh rate.
// The times of the frames shown keep one phase: each is due a period after
// the one before, so a frame that comes a little early (jitter of a paced
// run) is still shown at once, yet an unpaced run is shown at exactly the
// refresh rate. A frame shown late starts a new phase.
#pragma once

namespace velmora::backends::window {

class ShowThrottle {
 public:
  explicit ShowThrottle(double period);
  void set_period(double period);
  double period() const { return period_; }

  // True when a frame may be shown at time now (seconds).
  bool due(double now) const { return now >= next_ - tolerance_; }
  // The earliest time the next frame may be shown.
  double next() const { return next_ - tolerance_; }
  // A frame was shown at time now.
  void shown(double now);

 private:
  double period_;
  double tolerance_;
  double next_;
};

}  // namespace velmora::backends::window
