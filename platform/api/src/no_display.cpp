/*
 * Builds the single line printed when a surface cannot be opened, either for an ordinary window or
 * for a screen saver's. The callers pass in the display variables and the backend's reason, and
 * nothing is printed here. Text from outside passes through one filter before it joins the line.
 */
#include "no_display.h"

#include <cstdio>

namespace velmora::platform {
namespace {

// A variable that is set but empty counts as not set.
bool given(const std::optional<std::string>& value) { return value && !value->empty(); }

// The value as it goes to the terminal: control characters become '?'.
std::string shown(const std::string& value) {
  // A newline or ESC byte becomes '?', which keeps the report on one line. The cast stops UTF-8
  // bytes from 0x80 up being negative and so replaced.
  std::string text;
  for (char c : value) text += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return text;
}

std::string tried(const std::optional<std::string>& display,
                  const std::optional<std::string>& wayland_display) {
  if (!given(display) && !given(wayland_display)) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string names;
  if (given(display)) names = "DISPLAY=" + shown(*display);
  // With both set the result reads like "DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0 could not be
  // opened".
  if (given(wayland_display))
    names += (names.empty() ? "" : " and ") + std::string("WAYLAND_DISPLAY=") + shown(*wayland_display);
  return names + " could not be opened";
}

}  // namespace

std::string no_display_line(const std::optional<std::string>& display,
                            const std::optional<std::string>& wayland_display,
                            const std::string& backend_reason) {
  std::string line = "velmora: no window could be opened: " + tried(display, wayland_display);
  if (!backend_reason.empty()) line += " (" + shown(backend_reason) + ")";
  return line +
         "; set VELMORA_VIDEO=terminal to show the program in this terminal, or"
         " VELMORA_VIDEO=headless to run it without showing it";
}

std::string saver_failure_line(const backends::SaverWindow& saver, const std::optional<std::string>& display,
                               const std::string& backend_reason) {
  if (!given(display)) return "velmora: the screen saver's window could not be drawn into: DISPLAY is not set";
  char id[32];
  // At most 0x, 16 digits and the terminator, 19 bytes; an id of 255 prints as 0xff.
  std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(saver.id));
  std::string line = "velmora: the screen saver's window (";
  line += saver.root ? std::string("the root window") : std::string("window ") + id;
  line += " of DISPLAY=" + shown(*display) + ") could not be drawn into";
  if (!backend_reason.empty()) line += ": " + shown(backend_reason);
  return line;
}

}  // namespace velmora::platform
