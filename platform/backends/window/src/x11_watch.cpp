#include "x11_watch.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(VELMORA_WINDOW_X11)
#define VELMORA_WATCH_X11 1
#include <X11/Xlib.h>
#endif

namespace velmora::backends::window {

#ifdef VELMORA_WATCH_X11

namespace {

::Window watched = 0;
bool lost = false;
int (*previous_handler)(Display*, XErrorEvent*) = nullptr;

int on_error(Display* display, XErrorEvent* error) {
  if (watched != 0 && error->resourceid == watched) {
    lost = true;
    return 0;
  }
  return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void guard_x11_errors() {
  static bool installed = false;
  if (installed) return;
  previous_handler = XSetErrorHandler(on_error);
  installed = true;
}

void watch_window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watched = info.info.x11.window;
  lost = false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool window_lost(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && watched != 0 && x.xdestroywindow.window == watched) lost = true;
  return lost;
}

bool window_lost() { return lost; }

#else

void guard_x11_errors() {}
void watch_window(SDL_Window*) {}
bool window_lost(const SDL_Event&) { return false; }
bool window_lost() { return false; }

#endif

}  // namespace velmora::backends::window
