// The first window on desktops of several sizes (Xvfb screens with no window
// manager, so the window stays where the program puts it): its size, its
// place, and an over-large VELMORA_SCALE reduced with one line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/wait.h"
#include "x_display.h"

namespace velmora::window_test {
namespace {

using namespace std::chrono_literals;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using Env = std::vector<std::pair<std::string, std::string>>;

struct Opened {
  WindowSize size{0, 0};
  WindowPlace place{-1, -1};
  ProcessResult result;
};

// Runs path on the server until its window is there, notes the window's
// size and place, and ends it with a key.
Opened open_window(const XServer& server, const std::string& path, const std::string& title, Env env) {
  ProcessOptions options;
  options.env = {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"VELMORA_VIDEO", "window"},
                 {"VELMORA_FPS", "0"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
  options.env.insert(options.env.end(), env.begin(), env.end());
#if defined(__SANITIZE_ADDRESS__)
  // System libraries keep memory to the end (libdbus, SDL's).
  options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
#endif
  auto running = std::async(std::launch::async, [path, options] { return test_support::run_process(path, options); });
  Opened opened;
  auto window = find_window(server.display(), title);
  EXPECT_TRUE(window) << "no window titled '" << title << "'";
  if (window) {
    // A mode change after the first one reshapes the window: wait until it
    // stands still (the same in four looks a tenth of a second apart).
    std::optional<WindowSize> size;
    std::optional<WindowPlace> place;
    int same = 0;
    const bool still = test_support::wait_for([&] {
      std::this_thread::sleep_for(100ms);
      auto now_size = window_size(server.display(), *window);
      auto now_place = window_place(server.display(), *window);
      bool unchanged = size && now_size && place && now_place && size->width == now_size->width &&
                       size->height == now_size->height && place->x == now_place->x && place->y == now_place->y;
      size = now_size, place = now_place;
      same = unchanged ? same + 1 : 0;
      return same >= 3;
    });
    EXPECT_TRUE(still) << "the window never stood still";
    if (size) opened.size = *size;
    if (place) opened.place = *place;
    send_key(server.display(), *window, "space");
  }
  if (running.wait_for(test_support::hang_guard + 30s) != std::future_status::ready) {
    ADD_FAILURE() << "the program did not end";
    return opened;
  }
  opened.result = running.get();
  return opened;
}

struct Desktop {
  int width, height;
};

struct Case {
  const char* adapter;  // vga: 640x480, ega: 640x350
  const char* aspect;
  int width, height, x, y;
};

void expect_first_windows(Desktop desktop, std::initializer_list<Case> cases) {
  if (find_tool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
  XServer server(desktop.width, desktop.height);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + " VELMORA_ASPECT=" + c.aspect);
    Opened opened = open_window(server, WINDOW_PROBE, "window_probe - Velmora",
                                {{"VELMORA_ADAPTER", c.adapter}, {"VELMORA_ASPECT", c.aspect}});
    EXPECT_EQ(opened.size.width, c.width);
    EXPECT_EQ(opened.size.height, c.height);
    EXPECT_EQ(opened.place.x, c.x);
    EXPECT_EQ(opened.place.y, c.y);
    EXPECT_EQ(opened.result.exit_status, 0) << opened.result.err;
    EXPECT_EQ(opened.result.err, "");
  }
}

// 80% of 1024 x 768 is 819.2 x 614.4.
TEST(FirstWindow, OnA1024x768Desktop) {
  expect_first_windows({1024, 768}, {{"vga", "1", 819, 614, 102, 77},
                                     {"vga", "0", 819, 614, 102, 77},
                                     {"ega", "1", 819, 614, 102, 77},
                                     {"ega", "0", 819, 448, 102, 160}});
}

// 80% of 1080 is 864: a 4:3 picture 1152 wide, not the 640 x 480 of 1x.
TEST(FirstWindow, OnA1920x1080Desktop) {
  expect_first_windows({1920, 1080}, {{"vga", "1", 1152, 864, 384, 108},
                                      {"vga", "0", 1152, 864, 384, 108},
                                      {"ega", "1", 1152, 864, 384, 108},
                                      {"ega", "0", 1536, 840, 192, 120}});
}

TEST(FirstWindow, OnA3840x2160Desktop) {
  expect_first_windows({3840, 2160}, {{"vga", "1", 2304, 1728, 768, 216},
                                      {"vga", "0", 2304, 1728, 768, 216},
                                      {"ega", "1", 2304, 1728, 768, 216},
                                      {"ega", "0", 3072, 1680, 384, 240}});
}

// tumble opens 640x480, then changes to 640x350: with square pixels the
// window takes the new shape and stays centred.
TEST(FirstWindow, AModeOfAnotherShapeKeepsTheWindowCentred) {
  std::string tumble = test_support::program_path("tumble");
  if (access(tumble.c_str(), X_OK) != 0) GTEST_SKIP() << "tumble is not built";
  if (find_tool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
  XServer server(1920, 1080);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  Opened opened = open_window(server, tumble, "tumble - Velmora", {{"VELMORA_ASPECT", "0"}});
  EXPECT_EQ(opened.size.width, 1536);
  EXPECT_EQ(opened.size.height, 840);
  EXPECT_EQ(opened.place.x, 192);
  EXPECT_EQ(opened.place.y, 120);
}

TEST(FirstWindow, AScaleThatDoesNotFitIsReducedWithOneLine) {
  if (find_tool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
  XServer server(1920, 1080);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  const struct {
    const char* adapter;
    const char* scale;
    int width, height, x, y;
    std::string err;
  } cases[] = {
      {"vga", "2", 1280, 960, 320, 60, ""},  // fits: exactly as asked
      {"vga", "3", 1280, 960, 320, 60,
       "velmora: VELMORA_SCALE=3 needs a 1920 x 1440 window, larger than the desktop's 1920 x 1080; "
       "using VELMORA_SCALE=2 (1280 x 960)\n"},
      {"ibm8514", "16", 1024, 768, 448, 156,
       "velmora: VELMORA_SCALE=16 needs a 16384 x 12288 window, larger than the desktop's 1920 x 1080; "
       "using VELMORA_SCALE=1 (1024 x 768)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + " VELMORA_SCALE=" + c.scale);
    Opened opened = open_window(server, WINDOW_PROBE, "window_probe - Velmora",
                                {{"VELMORA_ADAPTER", c.adapter}, {"VELMORA_SCALE", c.scale}});
    EXPECT_EQ(opened.size.width, c.width);
    EXPECT_EQ(opened.size.height, c.height);
    EXPECT_EQ(opened.place.x, c.x);
    EXPECT_EQ(opened.place.y, c.y);
    EXPECT_EQ(opened.result.exit_status, 0);
    EXPECT_EQ(opened.result.err, c.err);
  }
}

}  // namespace
}  // namespace velmora::window_test
