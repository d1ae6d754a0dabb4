// What the window tests do to the windows on a private X server
// (test_support::XServer): find them by title, send keys, close them as a
// window manager would, read their pixels.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "velmora/test_support/png_image.h"
#include "velmora/test_support/wait.h"
#include "velmora/test_support/x_server.h"

namespace velmora::window_test {

using test_support::find_tool;
using test_support::XServer;

// xdotool with these arguments; its output, or nullopt when it failed.
std::optional<std::string> run_xdotool(const std::string& display, std::vector<std::string> args);

// The first shown window whose title is exactly title, waiting for it up to
// timeout (a guard against a hang).
std::optional<unsigned long> find_window(const std::string& display, const std::string& title,
                                         std::chrono::milliseconds timeout = test_support::hang_guard);
// True while a window with that title exists.
bool window_exists(const std::string& display, const std::string& title);

// Keys as xdotool key --window sends them: "a", "F1", "alt+Return", "Print";
// a blank between keys sends one after the other, "shift" alone is a press
// of Shift.
bool send_key(const std::string& display, unsigned long window, const std::string& keys);
// xdotool windowclose: the window is destroyed under the program.
bool destroy_window(const std::string& display, unsigned long window);
// WM_DELETE_WINDOW, as a window manager sends when the user closes the window.
bool ask_to_close(const std::string& display, unsigned long window);

struct WindowSize {
  int width;
  int height;
};
std::optional<WindowSize> window_size(const std::string& display, unsigned long window);
struct WindowPlace {
  int x;
  int y;
};
// Where the window's top left corner is on the screen.
std::optional<WindowPlace> window_place(const std::string& display, unsigned long window);
// The window's pixels as they are on the screen.
std::optional<test_support::RgbImage> capture(const std::string& display, unsigned long window);

}  // namespace velmora::window_test
