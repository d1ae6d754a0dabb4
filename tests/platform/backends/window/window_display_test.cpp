// The window backend on a real X server: windows with their titles, the
// picture that was recorded on the screen, keys, closing, the window's own
// keys, and the programs' end when no display can be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"
#include "x_display.h"

namespace velmora::window_test {
namespace {

using namespace std::chrono_literals;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::RgbImage;
using test_support::TempDir;
using Env = std::vector<std::pair<std::string, std::string>>;

const char* const programs[] = {"rockfield", "lattice", "tumble", "globe"};
const std::string probe_title = "window_probe - Velmora";

std::string title_of(const std::string& program) { return program + " - Velmora"; }

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (find_tool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
    server_ = std::make_unique<XServer>();
    if (!server_->failure().empty()) GTEST_SKIP() << server_->failure();
  }

  const std::string& display() const { return server_->display(); }

  // Starts path in a window of our server; the result comes when it ends.
  std::future<ProcessResult> start(const std::string& path, Env env = {}) {
    ProcessOptions options;
    options.env = {{"DISPLAY", display()}, {"SDL_VIDEODRIVER", "x11"}, {"VELMORA_VIDEO", "window"},
                   {"VELMORA_FPS", "0"}};
    options.env.insert(options.env.end(), env.begin(), env.end());
#if defined(__SANITIZE_ADDRESS__)
    // System libraries keep memory to the end: libdbus (SDL's), and Mesa
    // after the check for a GPU, which SDL_FRAMEBUFFER_ACCELERATION=0 skips.
    options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
    options.env.push_back({"SDL_FRAMEBUFFER_ACCELERATION", "0"});
#endif
    return std::async(std::launch::async, [path, options] { return test_support::run_process(path, options); });
  }

  unsigned long window_of(const std::string& title) {
    auto window = find_window(display(), title);
    EXPECT_TRUE(window) << "no window titled '" << title << "' was shown";
    return window.value_or(0);
  }

  // The window's picture once it has one and it stands still: the same in
  // two captures a tenth of a second apart.
  RgbImage settled_picture(unsigned long window) {
    std::optional<RgbImage> last, now;
    const bool settled = test_support::wait_for([&] {
      std::this_thread::sleep_for(100ms);
      last = std::move(now);
      now = capture(display(), window);
      if (!now) return false;
      bool drawn = std::any_of(now->pixels.begin(), now->pixels.end(),
                               [](const test_support::RgbPixel& p) { return p.r || p.g || p.b; });
      return drawn && last && last->pixels == now->pixels;
    });
    if (!settled) ADD_FAILURE() << "the window's picture never settled";
    return now.value_or(RgbImage{});
  }

  // Once the program has ended its window goes with it.
  void expect_gone(const std::string& title) {
    const auto gone = [&] { return !window_exists(display(), title); };
    EXPECT_TRUE(test_support::wait_for(gone, test_support::hang_guard, 50ms))
        << "the window titled '" << title << "' stayed after its program ended";
  }

  std::unique_ptr<XServer> server_;
};

// The run's own timeout ends a program that hangs; this only waits for that.
ProcessResult ended(std::future<ProcessResult>& running) {
  if (running.wait_for(test_support::hang_guard + 30s) != std::future_status::ready) {
    ADD_FAILURE() << "the program did not end";
    return {};
  }
  return running.get();
}

// A file the program writes, such as a screenshot.
void expect_written(const std::string& file) {
  EXPECT_TRUE(test_support::wait_for(test_support::file_exists(file))) << file << " was never written";
}

// Pixels of the frame and of the window compared at the centre of every
// frame pixel that sits inside an area of one colour: scaling may blend
// at edges, nowhere else.
void expect_shown(const RgbImage& frame, const RgbImage& window) {
  int compared = 0, wrong = 0;
  for (int y = 1; y + 1 < frame.height; ++y) {
    for (int x = 1; x + 1 < frame.width; ++x) {
      bool uniform = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) uniform = uniform && frame.at(x + dx, y + dy) == frame.at(x, y);
      if (!uniform && frame.width != window.width) continue;
      if (!uniform && frame.height != window.height) continue;
      int wx = (2 * x + 1) * window.width / (2 * frame.width);
      int wy = (2 * y + 1) * window.height / (2 * frame.height);
      ++compared;
      if (!(window.at(wx, wy) == frame.at(x, y)) && ++wrong <= 5)
        ADD_FAILURE() << "frame pixel " << x << "," << y << " shown wrong at " << wx << "," << wy;
    }
  }
  EXPECT_GT(compared, frame.width * frame.height / 2);
  EXPECT_EQ(wrong, 0);
}

TEST_F(WindowTest, TheWindowShowsTheFrameThatWasRecorded) {
  struct Case {
    const char* adapter;
    Env env;
    int width, height;
  } cases[] = {
      // 80% of the 1280 x 1024 screen, in the picture's shape.
      {"vga", {}, 1024, 768},
      {"vga", {{"SDL_RENDER_DRIVER", "software"}}, 1024, 768},  // the renderer path
      {"ega", {}, 1024, 768},                                    // 640x350 at 4:3
      {"ega", {{"VELMORA_ASPECT", "0"}}, 1024, 560},
      {"vga", {{"VELMORA_SCALE", "1"}}, 640, 480},
      {"vga", {{"VELMORA_SCALE", "2"}}, 1280, 960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.adapter) + (c.env.empty() ? "" : " " + c.env[0].first));
    TempDir dir;
    Env env = c.env;
    env.push_back({"VELMORA_ADAPTER", c.adapter});
    env.push_back({"VELMORA_RECORD", dir.file("shown.png")});
    auto running = start(WINDOW_PROBE, env);
    unsigned long window = window_of(probe_title);
    ASSERT_NE(window, 0u);
    auto size = window_size(display(), window);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
    RgbImage shown = settled_picture(window);
    send_key(display(), window, "a");
    ProcessResult result = ended(running);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "key 97\n");
    expect_gone(probe_title);
    std::string error;
    auto frame = test_support::read_png(dir.file("shown.png"), &error);
    ASSERT_TRUE(frame) << error;
    expect_shown(*frame, shown);
  }
}

struct Box {
  int x, y, width, height;
  friend bool operator==(const Box&, const Box&) = default;
};

// Where the picture is: the box around every pixel that is not black (the
// probe's picture has a white border).
Box picture_box(const RgbImage& image) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      test_support::RgbPixel p = image.at(x, y);
      if (!p.r && !p.g && !p.b) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  return {left, top, right - left + 1, bottom - top + 1};
}

TEST_F(WindowTest, AtAnyWindowSizeThePictureIsCentredWithBlackBars) {
  struct Case {
    const char* what;
    Env env;
    int resize_width, resize_height;  // 0: as opened
    int width, height;
    Box picture;
  } cases[] = {
      {"full screen", {{"VELMORA_FULLSCREEN", "1"}}, 0, 0, 1280, 1024, {0, 32, 1280, 960}},
      {"wider", {}, 1000, 480, 1000, 480, {180, 0, 640, 480}},
      {"taller", {{"VELMORA_ADAPTER", "ega"}}, 640, 600, 640, 600, {0, 60, 640, 480}},
      {"smaller", {}, 400, 400, 400, 400, {0, 50, 400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto running = start(WINDOW_PROBE, c.env);
    unsigned long window = window_of(probe_title);
    ASSERT_NE(window, 0u);
    settled_picture(window);
    if (c.resize_width) {
      // At the top left, so that all of it stays on the screen to be read.
      run_xdotool(display(), {"windowmove", std::to_string(window), "0", "0"});
      run_xdotool(display(), {"windowsize", std::to_string(window), std::to_string(c.resize_width),
                              std::to_string(c.resize_height)});
    }
    RgbImage shown = settled_picture(window);
    EXPECT_EQ(shown.width, c.width);
    EXPECT_EQ(shown.height, c.height);
    EXPECT_EQ(picture_box(shown), c.picture);
    send_key(display(), window, "a");
    ended(running);
    expect_gone(probe_title);
  }
}

TEST_F(WindowTest, KeysArriveAsGetchGivesThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"a", "key 97"},         {"shift+a", "key 65"},  {"3", "key 51"},
      {"space", "key 32"},     {"Return", "key 13"},   {"Escape", "key 27"},
      {"BackSpace", "key 8"},  {"Tab", "key 9"},       {"ctrl+c", "key 3"},
      {"F1", "key 0 59"},      {"F12", "key 0 134"},   {"Up", "key 0 72"},
      {"Home", "key 0 71"},    {"Next", "key 0 81"},   {"Delete", "key 0 83"},
      {"alt+x", "key 0 45"},   {"shift b", "key 98"},  // Shift alone is no key
  };
  for (const auto& [keys, expected] : cases) {
    SCOPED_TRACE(keys);
    auto running = start(WINDOW_PROBE);
    unsigned long window = window_of(probe_title);
    ASSERT_NE(window, 0u);
    send_key(display(), window, keys);
    ProcessResult result = ended(running);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, std::string(expected) + "\n");
    expect_gone(probe_title);
  }
}

TEST_F(WindowTest, PrintScreenSavesThePictureAndAltEnterTogglesFullScreen) {
  test_support::InTempDir folder;
  auto running = start(WINDOW_PROBE, {{"VELMORA_ADAPTER", "ega"}});
  unsigned long window = window_of(probe_title);
  ASSERT_NE(window, 0u);
  settled_picture(window);
  send_key(display(), window, "Print");
  expect_written(folder.dir().file("window_probe-0000.png"));
  send_key(display(), window, "alt+Return");
  // Full screen once the window has taken the screen's size.
  EXPECT_TRUE(test_support::wait_for([&] {
    const auto size = window_size(display(), window);
    return size && size->width == 1280 && size->height == 1024;
  })) << "the window never went full screen";
  send_key(display(), window, "Print");
  expect_written(folder.dir().file("window_probe-0001.png"));
  EXPECT_TRUE(window_exists(display(), probe_title)) << "a window key ended the program";
  send_key(display(), window, "b");
  ProcessResult result = ended(running);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "key 98\n");

  auto windowed = test_support::read_png(folder.dir().file("window_probe-0000.png"));
  ASSERT_TRUE(windowed) << "no first screenshot";
  EXPECT_EQ(windowed->width, 1024);
  EXPECT_EQ(windowed->height, 768);
  auto full = test_support::read_png(folder.dir().file("window_probe-0001.png"));
  ASSERT_TRUE(full) << "no second screenshot";
  EXPECT_EQ(full->width * 3, full->height * 4) << full->width << "x" << full->height;
  EXPECT_EQ(full->width, 1280);
}

// Ctrl+F5 is there for desktops that keep PrintScreen for themselves: the
// same picture, as the window shows it, pixel for pixel.
TEST_F(WindowTest, CtrlF5SavesThePictureAsShownLikePrintScreen) {
  test_support::InTempDir folder;
  auto running = start(WINDOW_PROBE, {{"VELMORA_ADAPTER", "ega"}});
  unsigned long window = window_of(probe_title);
  ASSERT_NE(window, 0u);
  RgbImage shown = settled_picture(window);
  send_key(display(), window, "ctrl+F5");
  send_key(display(), window, "Print");
  const std::string first = folder.dir().file("window_probe-0000.png");
  const std::string second = folder.dir().file("window_probe-0001.png");
  EXPECT_TRUE(test_support::wait_for([&] { return std::filesystem::exists(second); }))
      << "no second screenshot was written";
  send_key(display(), window, "b");
  ProcessResult result = ended(running);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "key 98\n") << "Ctrl+F5 reached the program";
  for (const std::string& path : {first, second}) {
    SCOPED_TRACE(path);
    auto saved = test_support::read_png(path);
    ASSERT_TRUE(saved) << "no screenshot";
    EXPECT_EQ(saved->width, shown.width);
    EXPECT_EQ(saved->height, shown.height);
    EXPECT_TRUE(saved->pixels == shown.pixels) << "the screenshot is not the picture shown";
  }
}

// VELMORA_PRESENT_TIMES: a line for every frame the window shows, the clock
// and the CPU time rising, and the pixels written, the first frame all of
// the window; a file that cannot be written is said, and the run goes on.
TEST_F(WindowTest, PresentTimesGiveALineForEveryFrameShown) {
  TempDir dir;
  const struct {
    std::string path;
    std::string err;
  } cases[] = {
      {dir.file("presents.txt"), ""},
      {dir.file("no/such/folder.txt"),
       "velmora: VELMORA_PRESENT_TIMES: cannot write '" + dir.file("no/such/folder.txt") +
           "': No such file or directory\n"},
      // Bytes that would act on the terminal are shown escaped.
      {dir.file("no/such/\x1b[2J\n.txt"),
       "velmora: VELMORA_PRESENT_TIMES: cannot write '" + dir.file("no/such/") +
           "\\x1b[2J\\n.txt': No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto running = start(WINDOW_PROBE, {{"VELMORA_PRESENT_TIMES", c.path}});
    unsigned long window = window_of(probe_title);
    ASSERT_NE(window, 0u);
    settled_picture(window);
    send_key(display(), window, "a");
    ProcessResult result = ended(running);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, c.err);
    expect_gone(probe_title);
    if (!c.err.empty()) continue;
    std::ifstream in(c.path);
    double at = 0, cpu = 0, last_at = -1, last_cpu = -1;
    long long pixels = 0;
    int lines = 0;
    while (in >> at >> cpu >> pixels) {
      EXPECT_GT(at, last_at);
      EXPECT_GE(cpu, last_cpu);
      EXPECT_GE(pixels, 0);
      if (lines == 0) {
        EXPECT_GT(pixels, 0);
      }
      last_at = at, last_cpu = cpu, ++lines;
    }
    EXPECT_TRUE(in.eof()) << "a line that is not three numbers";
    EXPECT_GE(lines, 1);
  }
}

TEST_F(WindowTest, PauseHoldsUntilTheNextKeyWhichIsDropped) {
  auto running = start(WINDOW_PROBE);
  unsigned long window = window_of(probe_title);
  ASSERT_NE(window, 0u);
  // The window takes its events in order: no wait is needed between them. A
  // key taken for the program would end it with that key.
  send_key(display(), window, "Pause");
  send_key(display(), window, "a");
  send_key(display(), window, "b");
  ProcessResult result = ended(running);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "key 98\n") << "the key that ended the pause was taken";
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramLikeAKey) {
  const std::pair<const char*, bool (*)(const std::string&, unsigned long)> ways[] = {
      {"window manager's close", &ask_to_close}, {"window destroyed", &destroy_window}};
  for (const auto& [way, close] : ways) {
    SCOPED_TRACE(way);
    auto running = start(WINDOW_PROBE);
    unsigned long window = window_of(probe_title);
    ASSERT_NE(window, 0u);
    settled_picture(window);
    close(display(), window);
    ProcessResult result = ended(running);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "key 27\n");
  }
}

// The four programs, all at once: each opens its window, and a key (or the
// window manager's close) ends it through its own end sequence.
TEST_F(WindowTest, EveryProgramOpensItsWindowAndEndsOnAKeyOrAClose) {
  for (bool by_close : {false, true}) {
    SCOPED_TRACE(by_close ? "closed" : "key");
    std::vector<std::pair<std::string, std::future<ProcessResult>>> running;
    for (const char* program : programs) {
      std::string path = test_support::program_path(program);
      if (access(path.c_str(), X_OK) != 0) continue;
      running.emplace_back(program, start(path));
    }
    if (running.empty()) GTEST_SKIP() << "no program is built yet";
    for (auto& [program, result] : running) {
      unsigned long window = window_of(title_of(program));
      ASSERT_NE(window, 0u) << program;
      if (by_close)
        ask_to_close(display(), window);
      else
        send_key(display(), window, "space");
    }
    for (auto& [program, result] : running) {
      ProcessResult r = ended(result);
      EXPECT_FALSE(r.timed_out) << program;
      EXPECT_EQ(r.exit_status, 0) << program << ": " << r.err;
      EXPECT_FALSE(window_exists(display(), title_of(program))) << program;
    }
  }
}

// A display number no X server is using now.
std::string unused_display() {
  for (int n = 900;; ++n) {
    std::string number = std::to_string(n);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
        !std::filesystem::exists("/tmp/.X" + number + "-lock"))
      return ":" + number;
  }
}

// Without a display and without VELMORA_VIDEO nothing runs unseen: every
// program says so in one line, the same for all, before any message of its
// own, and ends with status 1.
TEST(NoDisplay, EveryProgramSaysSoInOneLineAndEnds) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
  // Standard input is no terminal here: the terminal is not offered.
  const std::string ways_out =
      "; the terminal cannot show it (standard input and output are not both a terminal); set "
      "VELMORA_VIDEO=headless to run it without showing it\n";
  const std::string nowhere = unused_display();
  const struct {
    Env env;
    std::string line;
  } cases[] = {
      {{}, "velmora: no window could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set" + ways_out},
      {{{"DISPLAY", nowhere}}, "velmora: no window could be opened: DISPLAY=" + nowhere + " could not be opened" + ways_out},
  };
  std::vector<std::string> paths{WINDOW_PROBE};
  for (const char* program : programs) {
    std::string path = test_support::program_path(program);
    if (access(path.c_str(), X_OK) == 0) paths.push_back(path);
  }
  for (const auto& c : cases) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path + (c.env.empty() ? "" : " DISPLAY=" + nowhere));
      ProcessOptions options;
      options.env = c.env;
      options.env.push_back({"VELMORA_VIDEO", "window"});
#if defined(__SANITIZE_ADDRESS__)
      // libdbus (SDL's) keeps memory to the end.
      options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
#endif
      ProcessResult result = test_support::run_process(path, options);
      EXPECT_FALSE(result.timed_out);
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_EQ(result.out, "");
      ASSERT_GE(result.err.size(), c.line.size()) << result.err;
      EXPECT_EQ(result.err.substr(0, c.line.size()), c.line);
      // lattice, tumble and globe say nothing more; rockfield and the probe
      // follow with their own report of the failed start.
      const std::string name = std::filesystem::path(path).filename();
      if (name == "lattice" || name == "tumble" || name == "globe") EXPECT_EQ(result.err, c.line);
      else EXPECT_NE(result.err, c.line);
    }
  }
}

}  // namespace
}  // namespace velmora::window_test
