// Changed-region presents in a real window: each program runs in a window
// of its own X server, through its title, a resize and full screen; at each
// stage Pause holds it, and the window must show exactly what scaling the
// last frame shown whole gives (black bars and all).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include "color_table.h"
#include "letterbox.h"
#include "sharp_bilinear.h"
#include "velmora/core/palette.h"
#include "velmora/test_support/picture_check.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"
#include "x_display.h"

namespace velmora::window_test {
namespace {

using namespace std::chrono_literals;
using backends::window::Rect;
using backends::window::Size;
using test_support::RgbImage;

// The window's picture once it stands still: the same in two captures a
// tenth of a second apart.
std::optional<RgbImage> still_picture(const std::string& display, unsigned long window) {
  std::optional<RgbImage> last, now;
  const bool still = test_support::wait_for([&] {
    std::this_thread::sleep_for(100ms);
    last = std::move(now);
    now = capture(display, window);
    return now && last && now->width == last->width && now->height == last->height && now->pixels == last->pixels;
  });
  return still ? now : std::nullopt;
}

// Asks the program for a screenshot and waits until it is written whole.
// Keys are handled in order, so this also says every key sent before it
// has been handled.
bool screenshot_taken(const std::string& display, unsigned long window, const std::string& path) {
  send_key(display, window, "Print");
  return test_support::wait_for([&] { return test_support::read_png(path).has_value(); });
}

std::string frame_file(const test_support::TempDir& dir, int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.png", number);
  return dir.file(name);
}

// The number of the newest frame the recorder wrote, or -1.
int newest_frame(const test_support::TempDir& dir) {
  int number = -1;
  while (std::filesystem::exists(frame_file(dir, number + 1))) ++number;
  return number;
}

// frame scaled whole into a window of that size: the picture at 4:3 in the
// middle, black around it.
RgbImage whole_present(const RgbImage& frame, int width, int height) {
  const auto palette = core::default_palette(16);
  std::vector<std::uint8_t> numbers;
  for (const auto& p : frame.pixels)
    numbers.push_back(static_cast<std::uint8_t>(
        std::find(palette.begin(), palette.end(), core::Rgb{p.r, p.g, p.b}) - palette.begin()));
  Rect picture = backends::window::letterbox({width, height}, {640, 480});
  backends::window::SharpBilinear scaler;
  scaler.resize({frame.width, frame.height}, {picture.width, picture.height});
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(picture.width) * picture.height);
  auto colors = backends::window::argb_table(palette);
  scaler.scale(numbers.data(), colors.data(), scaled.data(), picture.width);
  RgbImage window{width, height, std::vector<test_support::RgbPixel>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      std::uint32_t p = scaled[static_cast<std::size_t>(y) * picture.width + x];
      window.pixels[static_cast<std::size_t>(picture.y + y) * width + picture.x + x] = {
          static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
    }
  return window;
}

TEST(RegionPresent, TheWindowShowsWhatAWholePresentWouldThroughResizeAndFullScreen) {
  if (find_tool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
  for (const char* program : {"rockfield", "lattice", "tumble", "globe"}) {
    SCOPED_TRACE(program);
    const std::string path = test_support::program_path(program);
    if (access(path.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
    XServer server(1280, 1024);
    ASSERT_EQ(server.failure(), "");
    test_support::TempDir dir;
    test_support::ProcessOptions options;
    options.env = {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"VELMORA_VIDEO", "window"},
                   {"SDL_FRAMEBUFFER_ACCELERATION", "0"}, {"VELMORA_RECORD", dir.file("%04d.png")}};
#if defined(__SANITIZE_ADDRESS__)
    options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
#endif
    auto running = std::async(std::launch::async, [&] { return test_support::run_process(path, options); });
    auto window = find_window(server.display(), std::string(program) + " - Velmora");
    ASSERT_TRUE(window);
    const std::string id = std::to_string(*window);
    // Each stage runs thirty frames, then holds still to be compared.
    const struct {
      const char* what;
      std::vector<std::string> xdotool;  // before the stage
      const char* key;
    } stages[] = {
        {"first window", {}, nullptr},
        {"resized", {"windowsize", id, "1001", "777"}, nullptr},
        {"full screen", {}, "alt+Return"},
        {"back from full screen", {}, "alt+Return"},
    };
    // Past the title: the first frames of the animation are recorded.
    ASSERT_TRUE(test_support::wait_for([&] { return std::filesystem::exists(frame_file(dir, 2)); }));
    for (const auto& stage : stages) {
      SCOPED_TRACE(stage.what);
      if (!stage.xdotool.empty()) run_xdotool(server.display(), stage.xdotool);
      if (stage.key) send_key(server.display(), *window, stage.key);
      const int before = newest_frame(dir);
      ASSERT_TRUE(test_support::wait_for([&] { return newest_frame(dir) >= before + 30; }));
      send_key(server.display(), *window, "Pause");
      auto shown = still_picture(server.display(), *window);
      ASSERT_TRUE(shown) << "the window never stood still";
      // Held, the window shows the last frame the program showed, which
      // was recorded just before.
      const int newest = newest_frame(dir);
      ASSERT_GE(newest, 0);
      auto frame = test_support::read_png(frame_file(dir, newest));
      ASSERT_TRUE(frame);
      RgbImage expected = whole_present(*frame, shown->width, shown->height);
      EXPECT_PICTURE(*shown, expected) << "unlike a whole present, in a " << shown->width << "x"
                                       << shown->height << " window";
      send_key(server.display(), *window, "x");  // ends the pause, and is dropped
    }
    send_key(server.display(), *window, "space");
    ASSERT_EQ(running.wait_for(test_support::hang_guard + 30s), std::future_status::ready);
    auto result = running.get();
    EXPECT_EQ(result.exit_status, 0) << result.err;
  }
}

// Whatever way frames reach the window (our scaler on its framebuffer, or
// an SDL renderer with its texture), a frame brought up to date from the
// one before looks exactly as the same frame sent whole: held with Pause,
// the window is captured, then full screen on and off sends it whole again.
TEST(RegionPresent, AHeldFrameLooksTheSameSentWholeAgain) {
  if (find_tool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
  const std::string path = test_support::program_path("rockfield");
  if (access(path.c_str(), X_OK) != 0) GTEST_SKIP() << "rockfield is not built";
  for (const char* renderer : {"", "software"}) {
    SCOPED_TRACE(*renderer ? "SDL_RENDER_DRIVER=software" : "framebuffer");
    XServer server(1280, 1024);
    ASSERT_EQ(server.failure(), "");
    test_support::TempDir dir;
    test_support::InTempDir folder;
    test_support::ProcessOptions options;
    options.env = {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"VELMORA_VIDEO", "window"},
                   {"SDL_FRAMEBUFFER_ACCELERATION", "0"}, {"VELMORA_RECORD", dir.file("%04d.png")}};
    if (*renderer) options.env.push_back({"SDL_RENDER_DRIVER", renderer});
#if defined(__SANITIZE_ADDRESS__)
    options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
#endif
    auto running = std::async(std::launch::async, [&] { return test_support::run_process(path, options); });
    auto window = find_window(server.display(), "rockfield - Velmora");
    ASSERT_TRUE(window);
    // Well into the animation: many frames brought up to date by now.
    ASSERT_TRUE(test_support::wait_for([&] { return std::filesystem::exists(frame_file(dir, 60)); }));
    send_key(server.display(), *window, "Pause");
    ASSERT_TRUE(screenshot_taken(server.display(), *window, folder.file("rockfield-0000.png")))
        << "the program never took the screenshot asked for after Pause";
    auto updated = still_picture(server.display(), *window);
    ASSERT_TRUE(updated) << "the held window never stood still";
    // The screenshot after each toggle says the program has handled it, and
    // drawn the held frame at the new size, before the next key is sent.
    const struct {
      const char* what;
      int width, height;
    } toggles[] = {
        {"full screen", 1280, 1024},
        {"back from full screen", updated->width, updated->height},
    };
    int screenshot = 1;
    for (const auto& toggle : toggles) {
      SCOPED_TRACE(toggle.what);
      send_key(server.display(), *window, "alt+Return");
      char name[32];
      std::snprintf(name, sizeof name, "rockfield-%04d.png", screenshot++);
      ASSERT_TRUE(screenshot_taken(server.display(), *window, folder.file(name)))
          << "the program never took the screenshot asked for after Alt+Enter";
      auto size = window_size(server.display(), *window);
      ASSERT_TRUE(size);
      ASSERT_EQ(size->width, toggle.width);
      ASSERT_EQ(size->height, toggle.height);
    }
    auto whole = still_picture(server.display(), *window);
    ASSERT_TRUE(whole) << "the window never stood still after full screen";
    ASSERT_EQ(whole->width, updated->width);
    ASSERT_EQ(whole->height, updated->height);
    EXPECT_PICTURE(*updated, *whole) << "the frame sent whole looks different";
    send_key(server.display(), *window, "x");
    send_key(server.display(), *window, "space");
    ASSERT_EQ(running.wait_for(test_support::hang_guard + 30s), std::future_status::ready);
    auto result = running.get();
    EXPECT_EQ(result.exit_status, 0) << result.err;
  }
}

}  // namespace
}  // namespace velmora::window_test
