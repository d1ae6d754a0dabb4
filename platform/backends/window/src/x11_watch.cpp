#include "x11_watch.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(VELMORA_WINDOW_X11)
#define VELMORA_WATCH_X11 1
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace velmora::backends::window {

#ifdef VELMORA_WATCH_X11

namespace {

::Window watched = 0;
bool lost = false;
bool someone_elses = false;
int (*previous_handler)(Display*, XErrorEvent*) = nullptr;

int on_error(Display* display, XErrorEvent* error) {
  if (watched != 0 && error->resourceid == watched) {
    lost = true;
    return 0;
  }
  // A screen saver's window is gone before its signal reaches us, and SDL
  // then asks about windows of its own on it, or names a window id that
  // is no window: nothing to draw, and no reason to end otherwise than
  // by the saver's signal or the failure to open.
  if (someone_elses) return 0;
  return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void guard_x11_errors(bool in_someone_elses_window) {
  someone_elses = in_someone_elses_window;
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
  // SDL leaves these events off by default, and DestroyNotify reaches window_lost(event) through
  // them.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool window_lost(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify && watched != 0 && x.xdestroywindow.window == watched) lost = true;
  // May be true for an unrelated X event too, once an error has set the flag.
  return lost;
}

bool window_lost() { return lost; }

bool window_manager_running(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  // A running window manager names its own window on the root window.
  Display* display = info.info.x11.display;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  // A missing property also returns Success, with type None, so type and count must be checked as
  // well.
  bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                  &type, &format, &count, &after, &value) == Success &&
               type == XA_WINDOW && count == 1;
  if (value) XFree(value);
  return found;
}

#else

void guard_x11_errors(bool) {}
void watch_window(SDL_Window*) {}
bool window_lost(const SDL_Event&) { return false; }
bool window_lost() { return false; }
bool window_manager_running(SDL_Window*) { return true; }

#endif

}  // namespace velmora::backends::window
