// A display for the benchmarks: the desktop's when there is one, otherwise
// Xvfb at 1280x1024 for as long as the process lives.
#pragma once

#include <string>

namespace velmora::window_bench {

// Sets DISPLAY when it was unset. Empty when a display is there; otherwise why not.
std::string ensure_display();

// Xvfb of that screen size on a free display, for as long as it lives.
class PrivateXvfb {
 public:
  PrivateXvfb(int width, int height);
  ~PrivateXvfb();
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;
  const std::string& display() const { return display_; }  // ":N"
  const std::string& failure() const { return failure_; }  // empty when running

 private:
  int pid_ = 0;
  std::string display_;
  std::string failure_;
};

}  // namespace velmora::window_bench
