// The frames a window shows, read from VELMORA_PRESENT_TIMES, on each kind
// of desktop: an X11 window through our scaler on its framebuffer, one
// through an SDL renderer, and a Wayland window (weston nested in Xvfb,
// where SDL has no framebuffer and a renderer draws). A still picture
// sends nothing after it is up, a change of one pixel sends no more than
// that part where the path allows it, and frames are shown no faster than
// the display's refresh however fast the program runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <memory>
#include <vector>

#include "velmora/test_support/process.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"
#include "velmora/test_support/weston.h"
#include "x_display.h"

namespace velmora::window_test {
namespace {

using namespace std::chrono_literals;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::Weston;
using Env = std::vector<std::pair<std::string, std::string>>;

// Both desktops report a 60 Hz refresh.
constexpr double refresh_period = 1.0 / 60;

struct Desktop {
  const char* name;
  bool wayland;
  Env env;
  // Whether a change is sent as its own part (a framebuffer); a renderer
  // draws the whole window for any change.
  bool sends_parts;
};

const Desktop desktops[] = {
    {"x11_framebuffer", false, {{"SDL_VIDEODRIVER", "x11"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}}, true},
    {"x11_renderer", false, {{"SDL_VIDEODRIVER", "x11"}, {"SDL_RENDER_DRIVER", "software"}}, false},
    {"wayland", true, {}, false},
};

struct Shown {
  double at;
  long long pixels;
};

std::vector<Shown> read_log(const std::string& path) {
  std::vector<Shown> lines;
  std::ifstream in(path);
  double at = 0, cpu = 0;
  long long pixels = 0;
  while (in >> at >> cpu >> pixels) lines.push_back({at, pixels});
  return lines;
}

// The probe on the desktop of the row until its log holds `lines` frames,
// then a key ends it.
class FramesShown : public testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      if (find_tool(tool).empty()) GTEST_SKIP() << tool << " is not installed (apt-get install xvfb xdotool)";
    if (GetParam().wayland && find_tool("weston").empty())
      GTEST_SKIP() << "weston is not installed (apt-get install weston)";
    server_ = std::make_unique<XServer>(1024, 768);
    if (!server_->failure().empty()) GTEST_SKIP() << server_->failure();
    if (GetParam().wayland) {
      // The X pointer in the compositor's window from the start: its keys go
      // there.
      run_xdotool(server_->display(), {"mousemove", "790", "590"});
      weston_ = std::make_unique<Weston>(*server_, 1);
      if (!weston_->failure().empty()) GTEST_SKIP() << weston_->failure();
    }
  }

  std::vector<Shown> run(const std::vector<std::string>& args, const char* fps, std::size_t lines) {
    ProcessOptions options;
    options.args = args;
    options.env = {{"DISPLAY", server_->display()}, {"VELMORA_VIDEO", "window"}, {"VELMORA_FPS", fps},
                   {"VELMORA_PRESENT_TIMES", dir_.file("presents.txt")}};
    if (weston_) {
      options.env.insert(options.env.end(), {{"WAYLAND_DISPLAY", weston_->socket()},
                                             {"XDG_RUNTIME_DIR", weston_->runtime_dir()},
                                             // SDL's unloaded Wayland plugins keep memory no
                                             // suppression can name.
                                             {"LSAN_OPTIONS", "detect_leaks=0"}});
    } else {
      options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
    }
    options.env.insert(options.env.end(), GetParam().env.begin(), GetParam().env.end());
    // The log is flushed as the program ends: it is counted by the lines the
    // program has written so far, which the stream buffer holds back; so the
    // key goes once the file has grown past a few buffers' worth instead.
    const std::string log = dir_.file("presents.txt");
    const auto enough = [&] {
      std::error_code error;
      const auto size = std::filesystem::file_size(log, error);
      return !error && size >= lines * 40;
    };
    const auto end_it = [&] {
      if (!enough()) return false;
      if (weston_) return run_xdotool(server_->display(), {"key", "a"}).has_value();
      const auto window = find_window(server_->display(), "window_probe - Velmora", 0ms);
      return window && send_key(server_->display(), *window, "a");
    };
    options.signals = {{SIGKILL, 120s, "", false, false, end_it, "enough frames shown"}};
    const ProcessResult result = test_support::run_process(WINDOW_PROBE, options);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "key 97\n");
    return read_log(log);
  }

  std::unique_ptr<XServer> server_;
  std::unique_ptr<Weston> weston_;
  test_support::TempDir dir_;
};

// The picture is drawn once; every frame after it is the same.
TEST_P(FramesShown, AStillPictureSendsNothingAfterItIsUpAndAnUnpacedRunIsHeldToTheRefresh) {
  const auto shown = run({}, "0", 150);
  ASSERT_GE(shown.size(), 120u);
  EXPECT_GE(shown.front().pixels, 640 * 480) << "the first frame did not send the whole picture";
  // The last hundred: past whatever the window's first configure and
  // expose events asked to be sent again.
  const std::vector<Shown> late(shown.end() - 100, shown.end());
  for (const Shown& line : late) EXPECT_EQ(line.pixels, 0) << "a still frame at " << line.at << " sent pixels";
  // A loop that never waits is shown once a refresh, not as often as it
  // goes round: never faster, whatever the load (which only slows it).
  std::vector<double> intervals;
  for (std::size_t i = 1; i < late.size(); ++i) intervals.push_back(late[i].at - late[i - 1].at);
  std::sort(intervals.begin(), intervals.end());
  EXPECT_GE(intervals[intervals.size() / 2], 0.9 * refresh_period);
  const double rate = static_cast<double>(late.size() - 1) / (late.back().at - late.front().at);
  EXPECT_LE(rate, 1.05 / refresh_period);
}

// A dot moves one pixel a frame at the display's rate: every frame shown
// has changed, by a few pixels of one row (more when frames were shown
// late, at most a hundred of them).
TEST_P(FramesShown, ASmallChangeSendsOnlyItsPartWhereThePathCan) {
  const auto shown = run({"moving-dot"}, "60", 150);
  ASSERT_GE(shown.size(), 120u);
  const long long whole = shown.front().pixels;
  EXPECT_GE(whole, 640 * 480);
  const std::vector<Shown> late(shown.end() - 100, shown.end());
  for (const Shown& line : late) {
    if (GetParam().sends_parts) {
      // A whole scaled row of the picture alone would be more.
      EXPECT_GT(line.pixels, 0) << "a changed frame at " << line.at << " sent nothing";
      EXPECT_LE(line.pixels, whole / 1000) << "a moved dot sent as " << line.pixels << " window pixels";
    } else {
      EXPECT_EQ(line.pixels, whole) << "a changed frame at " << line.at << " was not drawn whole";
    }
  }
  std::vector<double> intervals;
  for (std::size_t i = 1; i < late.size(); ++i) intervals.push_back(late[i].at - late[i - 1].at);
  std::sort(intervals.begin(), intervals.end());
  EXPECT_GE(intervals[intervals.size() / 2], 0.9 * refresh_period);
}

INSTANTIATE_TEST_SUITE_P(Desktops, FramesShown, testing::ValuesIn(desktops),
                         [](const testing::TestParamInfo<Desktop>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velmora::window_test
