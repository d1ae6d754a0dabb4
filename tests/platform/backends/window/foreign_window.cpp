/*
 * Makes a bare Xlib window on its own display connection, held from constructor to destructor, and
 * looks up the root window through a short-lived one.
 */
#include "foreign_window.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace velmora::window_test {

ForeignWindow::ForeignWindow(const std::string& display, int width, int height)
    : x_(XOpenDisplay(display.c_str())) {
  auto* x = static_cast<Display*>(x_);
  if (!x) return;
  id_ = XCreateSimpleWindow(x, DefaultRootWindow(x), 20, 20, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, 0x00FF00);
  XMapWindow(x, id_);
  // Xlib queues requests; the sync waits until the server has handled them, so another client can
  // use the id once the constructor returns.
  XSync(x, False);
}

ForeignWindow::~ForeignWindow() {
  auto* x = static_cast<Display*>(x_);
  if (!x) return;
  if (id_) XDestroyWindow(x, id_);
  XCloseDisplay(x);
}

std::string ForeignWindow::hex() const {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id_);
  return text;
}

unsigned long root_window(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return 0;
  const unsigned long root = DefaultRootWindow(x);
  XCloseDisplay(x);
  return root;
}

}  // namespace velmora::window_test
