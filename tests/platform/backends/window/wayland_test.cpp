// The programs as Wayland windows: weston with its X11 backend in Xvfb (it
// offers the seat SDL needs), its screenshots read by weston-screenshooter.
// DISPLAY stays set, so a window of the X server would be missing from
// the compositor's picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"
#include "velmora/test_support/weston.h"
#include "x_display.h"

extern char** environ;

namespace {
// What SDL's D-Bus connection keeps until the end is the system's, not ours.
std::pair<std::string, std::string> system_leaks() {
  return {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"};
}
// SDL's Wayland plugins (window decorations, cursor themes) are unloaded
// before the leak check, so what they keep cannot be named to suppress; our
// own leaks are checked by the X11 window tests, which run the same code.
std::pair<std::string, std::string> no_leak_check() { return {"LSAN_OPTIONS", "detect_leaks=0"}; }
}  // namespace

namespace velmora::window_test {
namespace {

using namespace std::chrono_literals;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::Weston;
using test_support::RgbImage;
using test_support::RgbPixel;

constexpr RgbPixel background{0x33, 0x66, 0x99};  // weston.ini's
using Env = std::vector<std::pair<std::string, std::string>>;

// Why the tests here cannot run, or empty when every tool they use is there.
std::string missing_tool() {
  for (const char* tool : {"Xvfb", "weston", "weston-screenshooter", "xdotool"})
    if (find_tool(tool).empty()) return std::string(tool) + " is not installed (apt-get install xvfb weston xdotool)";
  return "";
}

// A program's settings as a window of weston in server, more after them.
Env on_weston(const XServer& server, const Weston& weston, const Env& more) {
  Env env{{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", weston.socket()},
          {"XDG_RUNTIME_DIR", weston.runtime_dir()}};
  env.insert(env.end(), more.begin(), more.end());
  return env;
}

// Where frame, each pixel grown to a k x k block, lies in the screenshot;
// pixels the pointer may cover (one box of 32 x 32 output pixels at most)
// are let through. Empty when it is found.
std::string find_frame(const RgbImage& shot, const RgbImage& frame, int k) {
  // The frame's first lit pixel anchors the search: each lit pixel of the
  // screenshot is tried as that one.
  int anchor_x = -1, anchor_y = -1;
  for (int y = 0; y < frame.height && anchor_x < 0; ++y)
    for (int x = 0; x < frame.width && anchor_x < 0; ++x)
      if (!(frame.at(x, y) == RgbPixel{0, 0, 0})) anchor_x = x, anchor_y = y;
  if (anchor_x < 0) return "the frame has nothing lit";
  const RgbPixel anchor = frame.at(anchor_x, anchor_y);
  std::string best = "no pixel of the frame's colour " + std::to_string(anchor.r) + "," + std::to_string(anchor.g) +
                     "," + std::to_string(anchor.b) + " in the screenshot";
  for (int sy = 0; sy < shot.height; ++sy) {
    for (int sx = 0; sx < shot.width; ++sx) {
      if (!(shot.at(sx, sy) == anchor)) continue;
      const int ox = sx - anchor_x * k, oy = sy - anchor_y * k;
      if (ox < 0 || oy < 0 || ox + frame.width * k > shot.width || oy + frame.height * k > shot.height) continue;
      int left = shot.width, top = shot.height, right = -1, bottom = -1;
      bool too_many = false;
      for (int y = 0; y < frame.height * k && !too_many; ++y) {
        for (int x = 0; x < frame.width * k; ++x) {
          if (shot.at(ox + x, oy + y) == frame.at(x / k, y / k)) continue;
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
          if (right - left >= 32 || bottom - top >= 32) {
            too_many = true;
            break;
          }
        }
      }
      if (!too_many) return "";
      best = "at " + std::to_string(ox) + "," + std::to_string(oy) + " the window differs from the frame around " +
             std::to_string(left) + "," + std::to_string(top);
    }
  }
  return best;
}

struct Case {
  const char* program;
  int scale;
};

class WaylandWindow : public testing::TestWithParam<Case> {};

TEST_P(WaylandWindow, ShowsTheHeadlessFrameAtTheOutputsPixelsAndEndsOnAKey) {
  if (const std::string missing = missing_tool(); !missing.empty()) GTEST_SKIP() << missing;
  // Named copies, not a structured binding: the checks below capture them.
  const auto program = GetParam().program;
  const int scale = GetParam().scale;
  test_support::TempDir dir;

  // The title screen, the same in every run, as the headless backend has
  // it: the first frame shown. tumble's 640 x 350 in square pixels is
  // shown as it is, where 4:3 would blend rows.
  const std::string aspect = std::string(program) == "tumble" ? "0" : "1";
  std::filesystem::create_directory(dir.file("frames"));
  ProcessOptions headless;
  headless.env = {{"VELMORA_VIDEO", "headless"}, {"VELMORA_FRAMES", "1"}, {"VELMORA_ASPECT", aspect},
                  {"VELMORA_RECORD", dir.file("frames/%04d.png")}};
  ASSERT_EQ(test_support::run_process(test_support::program_path(program), headless).exit_status, 0);
  const auto title = test_support::read_png(dir.file("frames/0000.png"));
  ASSERT_TRUE(title.has_value());

  XServer server(1700, 1300);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  // The X pointer in the compositor's window from the start: its keys go
  // there, and the compositor's pointer stays in a corner.
  run_xdotool(server.display(), {"mousemove", std::to_string(800 * scale - 10), std::to_string(600 * scale - 10)});
  Weston weston(server, scale);
  if (!weston.failure().empty()) GTEST_SKIP() << weston.failure();

  ProcessOptions options;
  options.env = on_weston(server, weston, {{"VELMORA_ASPECT", aspect}, no_leak_check()});
  std::string problem = "no screenshot";
  bool title_seen = false;
  const auto title_shown = [&] {
    const auto shot = weston.screenshot();
    if (!shot) return false;
    if (shot->width != 800 * scale || shot->height != 600 * scale) {
      problem = "the screenshot is " + std::to_string(shot->width) + " x " + std::to_string(shot->height);
      return false;
    }
    problem = find_frame(*shot, *title, scale);
    if (!problem.empty()) return false;
    // Focus follows the X pointer into the compositor, which hands the key
    // to the program's window.
    title_seen = true;
    return run_xdotool(server.display(), {"key", "space"}).has_value();
  };
  // Only a guard, which a key need not wait for: the key ends the program.
  options.signals = {{SIGKILL, 60s, "", false, false, title_shown, "the title screen in the compositor"}};
  const ProcessResult result = test_support::run_process(test_support::program_path(program), options);
  EXPECT_TRUE(title_seen) << problem;
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandWindow,
                         testing::Values(Case{"rockfield", 1}, Case{"lattice", 1}, Case{"tumble", 1},
                                         Case{"globe", 1}, Case{"rockfield", 2}),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.program) + "_scale" + std::to_string(param.param.scale);
                         });

// The recorder's frame number n in dir.
std::string frame_file(const test_support::TempDir& dir, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.png", n);
  return dir.file(name);
}

// Frames brought up to date from the one before, part by part: held with
// Pause well into the animation, the window is exactly the last frame the
// program showed (which the recorder wrote just before), scaled by the
// output's whole multiple.
class WaylandHeldFrame : public testing::TestWithParam<Case> {};

TEST_P(WaylandHeldFrame, IsExactlyTheLastFrameShownScaled) {
  if (const std::string missing = missing_tool(); !missing.empty()) GTEST_SKIP() << missing;
  const auto program = GetParam().program;
  const int scale = GetParam().scale;
  XServer server(1700, 1300);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  run_xdotool(server.display(), {"mousemove", std::to_string(800 * scale - 10), std::to_string(600 * scale - 10)});
  Weston weston(server, scale);
  if (!weston.failure().empty()) GTEST_SKIP() << weston.failure();

  test_support::TempDir dir;
  ProcessOptions options;
  options.env = on_weston(server, weston, {{"VELMORA_RECORD", dir.file("%04d.png")}, no_leak_check()});
  enum class Step { animating, held, ended } step = Step::animating;
  std::optional<RgbImage> last_shot;
  std::string problem = "the animation never got far";
  const auto hold_and_compare = [&] {
    if (step == Step::animating) {
      if (!std::filesystem::exists(frame_file(dir, 90))) return false;
      if (!run_xdotool(server.display(), {"key", "Pause"})) return false;
      step = Step::held;
      problem = "the held window never stood still";
      return false;
    }
    // Still once two screenshots in a row are the same.
    auto shot = weston.screenshot();
    if (!shot) return false;
    const bool still = last_shot && last_shot->pixels == shot->pixels;
    last_shot = std::move(shot);
    if (!still) return false;
    int newest = 0;
    while (std::filesystem::exists(frame_file(dir, newest + 1))) ++newest;
    const auto frame = test_support::read_png(frame_file(dir, newest));
    if (!frame) return false;
    problem = find_frame(*last_shot, *frame, scale);
    if (!problem.empty()) problem = "frame " + std::to_string(newest) + ": " + problem;
    step = Step::ended;
    // The first key ends the pause and is dropped; the second ends the run.
    return run_xdotool(server.display(), {"key", "x", "space"}).has_value();
  };
  options.signals = {{SIGKILL, 120s, "", false, false, hold_and_compare, "the held frame compared"}};
  const ProcessResult result = test_support::run_process(test_support::program_path(program), options);
  EXPECT_EQ(step, Step::ended) << problem;
  EXPECT_EQ(problem, "");
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, WaylandHeldFrame,
                         testing::Values(Case{"rockfield", 1}, Case{"globe", 1}, Case{"rockfield", 2}),
                         [](const testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.program) + "_scale" + std::to_string(param.param.scale);
                         });

// The share of the output in the compositor's background colour.
double background_share(const RgbImage& shot) {
  long count = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (shot.at(x, y) == background) ++count;
  return static_cast<double>(count) / (static_cast<double>(shot.width) * shot.height);
}

TEST(WaylandFullScreen, AltEnterFillsTheOutputAndAKeyStillEndsTheProgram) {
  if (const std::string missing = missing_tool(); !missing.empty()) GTEST_SKIP() << missing;
  XServer server(1024, 768);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  run_xdotool(server.display(), {"mousemove", "790", "590"});
  Weston weston(server, 1);
  if (!weston.failure().empty()) GTEST_SKIP() << weston.failure();

  ProcessOptions options;
  options.env = on_weston(server, weston, {no_leak_check()});
  // A window on the background, then Alt+Enter, then the 4:3 picture over
  // the whole 800 x 600 output, then the key that ends the run.
  enum class Step { window, full_screen } step = Step::window;
  double share = 1;
  bool filled = false;
  const auto run_through = [&] {
    const auto shot = weston.screenshot();
    if (!shot) return false;
    share = background_share(*shot);
    if (step == Step::window) {
      if (share == 0 || share > 0.9) return false;
      step = Step::full_screen;
      run_xdotool(server.display(), {"key", "alt+Return"});
      return false;
    }
    if (share != 0) return false;
    filled = true;
    return run_xdotool(server.display(), {"key", "space"}).has_value();
  };
  options.signals = {{SIGKILL, 60s, "", false, false, run_through, "the program full screen"}};
  const ProcessResult result = test_support::run_process(test_support::program_path("rockfield"), options);
  EXPECT_TRUE(filled) << "the background still shows on " << share * 100 << "% of the output";
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST(WaylandFallback, WithoutACompositorTheWindowIsAnX11One) {
  if (find_tool("Xvfb").empty() || find_tool("xdotool").empty())
    GTEST_SKIP() << "Xvfb or xdotool is not installed (apt-get install xvfb xdotool)";
  XServer server(1280, 1024);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  test_support::TempDir runtime;
  std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
  ProcessOptions options;
  options.env = {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", "no-such-compositor"},
                 {"XDG_RUNTIME_DIR", runtime.path().string()}, system_leaks()};
  const auto x11_window = [&] {
    const auto window = find_window(server.display(), "globe - Velmora", 0ms);
    return window && send_key(server.display(), *window, "space");
  };
  options.signals = {{SIGKILL, 60s, "", false, false, x11_window, "the window on the X server"}};
  const ProcessResult result = test_support::run_process(test_support::program_path("globe"), options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace velmora::window_test
