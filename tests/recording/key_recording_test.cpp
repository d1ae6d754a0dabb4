// The recording key in a real window (a private X server, keys sent with
// xdotool): Ctrl+Alt+F5 starts a recording of what is shown, Ctrl+F6 stops
// it; held still by Pause, the first and last frames of the file are the
// window's screenshots taken at the same moments, and a second recording of
// the run gets the next number.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <cmath>
#include <future>
#include <thread>

#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/recorded_animation.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"
#include "x_display.h"

namespace velmora {
namespace {

using test_support::AnimationFrame;
using test_support::RgbImage;

std::optional<RgbImage> written_png(const std::string& path) {
  std::optional<RgbImage> image;
  test_support::wait_for([&] { return (image = test_support::read_png(path)).has_value(); });
  return image;
}

struct Format {
  const char* name;
  const char* setting;
  double least_psnr;  // infinity: exact
};

class KeyRecording : public ::testing::TestWithParam<Format> {};

TEST_P(KeyRecording, ItsFramesAreTheScreenshotsOfTheSameMoments) {
  const Format& format = GetParam();
  if (window_test::find_tool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
  const std::string path = test_support::program_path("rockfield");
  window_test::XServer server(1280, 1024);
  ASSERT_EQ(server.failure(), "");
  test_support::InTempDir folder;
  test_support::ProcessOptions options;
  // One window pixel a page pixel, square: the screenshot is the page itself.
  options.env = {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"VELMORA_VIDEO", "window"},
                 {"VELMORA_SCALE", "1"}, {"VELMORA_ASPECT", "0"}, {"VELMORA_KEY_RECORDING", format.setting}};
#if defined(__SANITIZE_ADDRESS__)
  options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
#endif
  auto running = std::async(std::launch::async, [&] { return test_support::run_process(path, options); });
  const auto window = window_test::find_window(server.display(), "rockfield - Velmora");
  ASSERT_TRUE(window);
  const std::string& display = server.display();
  const std::string extension = std::string(".") + format.setting;

  // Past the title, which stands still for its 2.5 s.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  window_test::send_key(display, *window, "Pause");
  window_test::send_key(display, *window, "ctrl+alt+F5");
  EXPECT_TRUE(window_test::find_window(display, "rockfield - Velmora - recording"));
  window_test::send_key(display, *window, "Print");
  const auto first = written_png(folder.file("rockfield-0000.png"));
  ASSERT_TRUE(first);
  window_test::send_key(display, *window, "Pause");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  window_test::send_key(display, *window, "Pause");
  window_test::send_key(display, *window, "Print");
  const auto last = written_png(folder.file("rockfield-0001.png"));
  ASSERT_TRUE(last);
  window_test::send_key(display, *window, "ctrl+F6");
  EXPECT_TRUE(window_test::find_window(display, "rockfield - Velmora"));
  // A second recording in the same run.
  window_test::send_key(display, *window, "ctrl+alt+F5");
  window_test::send_key(display, *window, "ctrl+F6");
  window_test::send_key(display, *window, "Pause");
  window_test::send_key(display, *window, "Escape");
  const auto result = running.get();
  EXPECT_EQ(result.exit_status, 0) << result.err;

  std::vector<AnimationFrame> frames;
  std::string error;
  const auto keep = [&](const AnimationFrame& frame) {
    frames.push_back(frame);
    return true;
  };
  const std::string recorded = folder.file("rockfield-0000" + extension);
  bool read = false;
  if (extension == ".gif") read = test_support::read_gif_animation(recorded, keep, error).has_value();
#ifdef VELMORA_TEST_MP4
  if (extension == ".mp4") read = test_support::read_mp4(recorded, keep, error).has_value();
#endif
  ASSERT_TRUE(read) << error;
  // At least the page at the press; more when frames were shown between.
  ASSERT_GE(frames.size(), 1u);
  EXPECT_GE(test_support::psnr(*first, frames.front().picture), format.least_psnr);
  EXPECT_GE(test_support::psnr(*last, frames.back().picture), format.least_psnr);
  EXPECT_TRUE(std::filesystem::exists(folder.file("rockfield-0001" + extension)));
  EXPECT_FALSE(std::filesystem::exists(folder.file("rockfield-0002" + extension)));
}

// A tmpfs of 64 KiB as the current folder: no room for a recording.
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& at) : at_(at) {
    std::filesystem::create_directory(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(at_.c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

// The disk fills while the key records: told on stderr and in the title,
// and the run goes on and ends well.
TEST(KeyRecordingFailure, IsToldAndTheRunGoesOn) {
  if (window_test::find_tool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed (apt-get install xdotool)";
  test_support::TempDir dir;
  SmallDisk disk(dir.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  window_test::XServer server(1280, 1024);
  ASSERT_EQ(server.failure(), "");
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path() / "disk");
  test_support::ProcessOptions options;
  options.env = {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"VELMORA_VIDEO", "window"}};
#if defined(__SANITIZE_ADDRESS__)
  options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
#endif
  auto running = std::async(std::launch::async,
                            [&] { return test_support::run_process(test_support::program_path("lattice"), options); });
  const auto window = window_test::find_window(server.display(), "lattice - Velmora");
  std::filesystem::current_path(previous);
  ASSERT_TRUE(window);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  window_test::send_key(server.display(), *window, "ctrl+alt+F5");
  EXPECT_TRUE(window_test::find_window(server.display(), "lattice - Velmora - recording failed"));
  EXPECT_TRUE(window_test::window_exists(server.display(), "lattice - Velmora - recording failed"))
      << "the program did not go on";
  window_test::send_key(server.display(), *window, "Escape");
  const auto result = running.get();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_NE(result.err.find("lattice: recording failed: cannot write"), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "disk/lattice-0000.gif"));
}

#ifdef VELMORA_TEST_MP4
const Format formats[] = {{"gif", "gif", INFINITY}, {"mp4", "mp4", 40.0}};
#else
const Format formats[] = {{"gif", "gif", INFINITY}};
#endif
INSTANTIATE_TEST_SUITE_P(Formats, KeyRecording, ::testing::ValuesIn(formats),
                         [](const auto& format) { return std::string(format.param.name); });

}  // namespace
}  // namespace velmora
