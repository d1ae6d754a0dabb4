// Windows a test makes on the X server for a program to draw into, as a
// screen saver's settings dialog makes its preview.
#pragma once

#include <string>

namespace velmora::window_test {

// A plain green window of the test's own (any pixel left undrawn shows),
// mapped at (20, 20) until destroyed.
class ForeignWindow {
 public:
  ForeignWindow(const std::string& display, int width, int height);
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  unsigned long id() const { return id_; }  // 0 when none could be made
  std::string hex() const;                  // "0x..."

 private:
  void* x_;
  unsigned long id_ = 0;
};

// The screen's root window; 0 when the display cannot be opened.
unsigned long root_window(const std::string& display);

}  // namespace velmora::window_test
