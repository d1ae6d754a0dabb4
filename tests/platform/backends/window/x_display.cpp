/*
 * Drives and inspects windows on an X display, partly through the xdotool program and partly
 * through direct Xlib calls. Searching by title and destroying a window run xdotool as a child
 * process; keys, close requests, geometry and pixels go over an Xlib connection opened for that
 * one call. A window id from find_window is what the other calls take, and no state about a window
 * is kept between them. Failures come back as nullopt or false, so a caller can go on when a
 * window has gone.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sstream>

#include "velmora/test_support/process.h"
#include "velmora/test_support/wait.h"

namespace velmora::window_test {

namespace {

using namespace std::chrono_literals;

}  // namespace

std::optional<std::string> run_xdotool(const std::string& display, std::vector<std::string> args) {
  // Looked up once per process; an empty path, for a tool not found, is kept too and makes each
  // later call return nullopt.
  static const std::string tool = find_tool("xdotool");
  if (tool.empty()) return std::nullopt;
  test_support::ProcessOptions options;
  options.args = std::move(args);
  options.env = {{"DISPLAY", display}};
  test_support::ProcessResult result = test_support::run_process(tool, options);
  if (result.exit_status != 0) return std::nullopt;
  return result.out;
}

namespace {

// An Xlib connection for one call.
class Connection {
 public:
  // The handler belongs to the whole process, not to this connection, and stays set after it
  // closes. Xlib's default handler would end the test program on an error such as BadWindow.
  explicit Connection(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    // A window may go while we look at it: the call fails, the test goes on.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Connection() {
    if (display_) XCloseDisplay(display_);
  }
  // A copy would close the same Display twice.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* get() const { return display_; }

 private:
  Display* display_;
};

// Scales one colour channel to 0..255 whatever its width. With mask 0xF800 the shift is 11 and top
// is 31, so a channel value of 16 gives 16 * 255 / 31 = 131, and 31 gives 255.
int channel(unsigned long pixel, unsigned long mask) {
  // Without a set bit the loop below would find no place to stop.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  unsigned long value = (pixel & mask) >> shift;
  unsigned long top = mask >> shift;
  return static_cast<int>(value * 255 / top);
}

}  // namespace

std::optional<unsigned long> find_window(const std::string& display, const std::string& title,
                                         std::chrono::milliseconds timeout) {
  std::optional<unsigned long> window;
  // The result is read from window, not from wait_for: on a timeout it is still empty.
  test_support::wait_for(
      [&] {
        auto out = run_xdotool(display, {"search", "--onlyvisible", "--name", "^" + title + "$"});
        // xdotool prints one id per line; stoul stops at the first newline and so takes the first
        // match.
        if (out && !out->empty()) window = std::stoul(*out);
        return window.has_value();
      },
      timeout, 50ms);
  return window;
}

// Hidden windows count here, unlike in find_window. A failed xdotool run also reads as no window.
bool window_exists(const std::string& display, const std::string& title) {
  auto out = run_xdotool(display, {"search", "--name", "^" + title + "$"});
  return out && !out->empty();
}

namespace {

// One synthetic key event, as a client (xdotool key --window) sends it: it
// reaches the window whatever has the focus and leaves no key held in the
// server, whatever the program does in between.
void send_key_event(Display* x, unsigned long window, unsigned keycode, unsigned state, bool press) {
  XEvent event{};
  event.xkey.type = press ? KeyPress : KeyRelease;
  event.xkey.display = x;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(x);
  event.xkey.subwindow = None;
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  event.xkey.keycode = keycode;
  event.xkey.state = state;
  XSendEvent(x, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
}

struct Modifier {
  const char* name;
  const char* keysym;
  unsigned mask;
};
constexpr Modifier modifiers[] = {
    {"shift", "Shift_L", ShiftMask}, {"ctrl", "Control_L", ControlMask}, {"alt", "Alt_L", Mod1Mask}};

}  // namespace

// For "alt+Return" this sends Alt down with state 0, Return down and up with Mod1Mask, then Alt up
// with Mod1Mask still set. An empty string sends nothing and gives true.
bool send_key(const std::string& display, unsigned long window, const std::string& keys) {
  Connection x(display);
  if (!x.get()) return false;
  std::stringstream words(keys);
  for (std::string combination; words >> combination;) {
    std::vector<std::string> parts;
    std::stringstream pieces(combination);
    for (std::string part; std::getline(pieces, part, '+');) parts.push_back(part);
    unsigned state = 0;
    std::vector<unsigned> held;
    bool sent = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const Modifier* modifier = nullptr;
      for (const Modifier& m : modifiers)
        if (parts[i] == m.name) modifier = &m;
      const char* name = modifier ? modifier->keysym : parts[i].c_str();
      KeySym keysym = XStringToKeysym(name);
      unsigned keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(x.get(), keysym);
      if (keycode == 0) return false;
      send_key_event(x.get(), window, keycode, state, true);
      // A modifier is held only when another part follows; as the last part it is pressed and
      // released like a plain key.
      if (modifier && i + 1 < parts.size()) {
        state |= modifier->mask;
        held.push_back(keycode);
        continue;
      }
      send_key_event(x.get(), window, keycode, state, false);
      sent = true;
    }
    // Modifiers go up in the reverse of the order they went down.
    for (auto it = held.rbegin(); it != held.rend(); ++it)
      send_key_event(x.get(), window, *it, state, false);
    if (!sent) return false;
  }
  XSync(x.get(), False);
  return true;
}

bool destroy_window(const std::string& display, unsigned long window) {
  return run_xdotool(display, {"windowclose", std::to_string(window)}).has_value();
}

bool ask_to_close(const std::string& display, unsigned long window) {
  Connection x(display);
  if (!x.get()) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x.get(), "WM_PROTOCOLS", False);
  // Format 32 means the data is read as longs, hence data.l below.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers to the client that created the window. Success
  // means the event was sent, not that the program closed.
  Status sent = XSendEvent(x.get(), window, False, NoEventMask, &event);
  XSync(x.get(), False);
  return sent != 0;
}

std::optional<WindowSize> window_size(const std::string& display, unsigned long window) {
  Connection x(display);
  XWindowAttributes attributes{};
  if (!x.get() || !XGetWindowAttributes(x.get(), window, &attributes)) return std::nullopt;
  return WindowSize{attributes.width, attributes.height};
}

// Translates the window's own origin to root coordinates; the position in its attributes would be
// relative to its parent, which may be a window manager's frame.
std::optional<WindowPlace> window_place(const std::string& display, unsigned long window) {
  Connection x(display);
  int at_x = 0, at_y = 0;
  Window child = 0;
  if (!x.get() || !XTranslateCoordinates(x.get(), window, DefaultRootWindow(x.get()), 0, 0, &at_x, &at_y, &child))
    return std::nullopt;
  return WindowPlace{at_x, at_y};
}

std::optional<test_support::RgbImage> capture(const std::string& display, unsigned long window) {
  Connection x(display);
  XWindowAttributes attributes{};
  if (!x.get() || !XGetWindowAttributes(x.get(), window, &attributes)) return std::nullopt;
  // Gives null when the server refuses, for instance for an unmapped window; the handler set by
  // Connection lets that return here.
  XImage* image = XGetImage(x.get(), window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  test_support::RgbImage rgb;
  rgb.width = attributes.width;
  rgb.height = attributes.height;
  // Pixels are appended row by row from the top left, so the one at (x, y) has index y * width +
  // x.
  for (int y = 0; y < rgb.height; ++y) {
    for (int x_at = 0; x_at < rgb.width; ++x_at) {
      unsigned long pixel = XGetPixel(image, x_at, y);
      rgb.pixels.push_back({static_cast<std::uint8_t>(channel(pixel, image->red_mask)),
                            static_cast<std::uint8_t>(channel(pixel, image->green_mask)),
                            static_cast<std::uint8_t>(channel(pixel, image->blue_mask))});
    }
  }
  XDestroyImage(image);
  return rgb;
}

}  // namespace velmora::window_test
