// A window recording's frames start when the window showed their pages (the
// times VELMORA_PRESENT_TIMES logs), not when the program handed them over;
// a page the window never showed (an unpaced run outruns the display) is not
// in the file, and the file lasts as long as the run, or from the recording
// key's press to the next.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/recorded_animation.h"
#include "velmora/test_support/temp_dir.h"
#include "x_display.h"

namespace velmora {
namespace {

using test_support::AnimationFrame;

// An MP4's clock rounds each frame's end to 1/90000 s and the log prints
// microseconds.
constexpr double same_time = 20e-6;

std::vector<double> present_times(const std::string& path) {
  std::ifstream in(path);
  std::vector<double> times;
  double at = 0, cpu = 0;
  long long pixels = 0;
  while (in >> at >> cpu >> pixels) times.push_back(at);
  return times;
}

std::vector<AnimationFrame> frames_of(const std::string& path) {
  std::vector<AnimationFrame> frames;
  std::string error;
  const auto keep = [&](const AnimationFrame& frame) {
    frames.push_back({{}, frame.start, frame.length});
    return true;
  };
  EXPECT_TRUE(test_support::read_mp4(path, keep, error).has_value()) << error;
  return frames;
}

// How many of frames[from, to) start at a logged present, in order, with the
// log's clock at from_log when frames[from] starts. A redraw of the same page
// (an expose) is a line of its own: lines may be passed over, frames not.
std::size_t frames_at_presents(const std::vector<AnimationFrame>& frames, std::size_t from, std::size_t to,
                               const std::vector<double>& log, std::size_t from_log) {
  std::size_t line = from_log;
  std::size_t matched = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double at = log[from_log] + frames[i].start - frames[from].start;
    while (line < log.size() && log[line] < at - same_time) ++line;
    if (line == log.size() || log[line] > at + same_time) break;
    ++matched;
  }
  return matched;
}

test_support::ProcessOptions window_run(const window_test::XServer& server) {
  test_support::ProcessOptions options;
  options.env = {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"VELMORA_VIDEO", "window"},
                 {"VELMORA_PRESENT_TIMES", "presents.txt"}};
#if defined(__SANITIZE_ADDRESS__)
  options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
#endif
  return options;
}

struct Pace {
  const char* name;
  const char* fps;
};

class WindowRecordingTimes : public ::testing::TestWithParam<Pace> {};

TEST_P(WindowRecordingTimes, FramesStartWhenTheWindowShowedThem) {
  window_test::XServer server(1280, 1024);
  ASSERT_EQ(server.failure(), "");
  test_support::InTempDir folder;
  test_support::ProcessOptions options = window_run(server);
  options.env.insert(options.env.end(),
                     {{"VELMORA_RECORD", "run.mp4"}, {"VELMORA_FPS", GetParam().fps}, {"VELMORA_FRAMES", "90"}});
  const auto result = test_support::run_process(test_support::program_path("rockfield"), options);
  ASSERT_EQ(result.exit_status, 0) << result.err;

  const std::vector<double> log = present_times(folder.file("presents.txt"));
  const std::vector<AnimationFrame> frames = frames_of(folder.file("run.mp4"));
  ASSERT_FALSE(log.empty());
  ASSERT_FALSE(frames.empty());
  // The first page is the first the window showed.
  EXPECT_EQ(frames_at_presents(frames, 0, frames.size(), log, 0), frames.size());
  // Every page shown is a frame, but for a redraw or two of the same page.
  EXPECT_GE(frames.size() + 2, log.size());
  // The last frame lasts from its present to the end of the run.
  const double total = frames.back().start + frames.back().length;
  EXPECT_GE(total, log.back() - log.front());
  EXPECT_LT(total, log.back() - log.front() + 0.5);
}

const Pace paces[] = {{"paced", "60"}, {"faster_than_the_display", "150"}, {"unpaced", "0"}};
INSTANTIATE_TEST_SUITE_P(Paces, WindowRecordingTimes, ::testing::ValuesIn(paces),
                         [](const auto& pace) { return std::string(pace.param.name); });

double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST(WindowKeyRecordingTimes, LastsFromPressToPressWithFramesAtThePresents) {
  if (window_test::find_tool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
  window_test::XServer server(1280, 1024);
  ASSERT_EQ(server.failure(), "");
  test_support::InTempDir folder;
  test_support::ProcessOptions options = window_run(server);
  options.env.push_back({"VELMORA_KEY_RECORDING", "mp4"});
  auto running = std::async(std::launch::async, [&] {
    return test_support::run_process(test_support::program_path("rockfield"), options);
  });
  const std::string& display = server.display();
  const auto window = window_test::find_window(display, "rockfield - Velmora");
  ASSERT_TRUE(window);
  // Past the title, which stands still for its 2.5 s.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const double start_sent = seconds_now();
  window_test::send_key(display, *window, "ctrl+alt+F5");
  const double start_taken = seconds_now();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double stop_sent = seconds_now();
  window_test::send_key(display, *window, "ctrl+F6");
  const double stop_taken = seconds_now();
  EXPECT_TRUE(window_test::find_window(display, "rockfield - Velmora"));
  window_test::send_key(display, *window, "Escape");
  const auto result = running.get();
  ASSERT_EQ(result.exit_status, 0) << result.err;

  const std::vector<double> log = present_times(folder.file("presents.txt"));
  const std::vector<AnimationFrame> frames = frames_of(folder.file("rockfield-0000.mp4"));
  // The page on the screen at the press, then each page the window showed.
  ASSERT_GE(frames.size(), 10u);
  std::size_t longest = 0;
  for (std::size_t line = 0; line < log.size(); ++line)
    longest = std::max(longest, frames_at_presents(frames, 1, frames.size(), log, line));
  EXPECT_EQ(longest, frames.size() - 1);
  // Both presses reach the program about as late after they were sent.
  const double total = frames.back().start + frames.back().length;
  EXPECT_GT(total, stop_sent - start_taken - 0.1);
  EXPECT_LT(total, stop_taken - start_sent + 0.1);
}

}  // namespace
}  // namespace velmora
