#include "saver_window.h"

#include <SDL_syswm.h>

#include <cstdint>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(VELMORA_WINDOW_X11)
#define VELMORA_SAVER_X11 1
#include <X11/Xlib.h>
#endif

namespace velmora::backends::window {

#ifdef VELMORA_SAVER_X11

namespace {

Display* x_display_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

// The root window of the display SDL has open; the same id in every
// connection to the server.
std::uint64_t root_window() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  std::uint64_t root = DefaultRootWindow(display);
  XCloseDisplay(display);
  return root;
}

}  // namespace

SDL_Window* open_saver_window(const SaverWindow& saver, std::string& failure) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) {
    failure = std::string("a screen saver's window needs SDL's x11 video driver, not ") + (driver ? driver : "none");
    return nullptr;
  }
  const std::uint64_t id = saver.root ? root_window() : saver.id;
  SDL_Window* window = id ? SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(id)))
                          : nullptr;
  if (!window) {
    failure = SDL_GetError();
    return nullptr;
  }
  // SDL hears of a window it did not make only what it asks for: its size
  // changes and what must be drawn again. Our selection is ours alone; the
  // saver keeps its own.
  if (Display* display = x_display_of(window)) {
    XSelectInput(display, static_cast<::Window>(id), StructureNotifyMask | ExposureMask);
    XFlush(display);
  }
  return window;
}

#else

SDL_Window* open_saver_window(const SaverWindow&, std::string& failure) {
  failure = "this build draws into no screen saver's window (built without Xlib)";
  return nullptr;
}

#endif

}  // namespace velmora::backends::window
