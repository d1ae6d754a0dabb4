// The recording key in a real terminal (tmux on a private socket): the
// terminal's Ctrl+Alt+F5 and Ctrl+F6 start and stop a recording of the page,
// a second one gets the next number, and the run ends as usual.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "tmux_session.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/recorded_animation.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"

namespace velmora {
namespace {

// The GIF once it is there whole: its frames' count, size and duration.
std::optional<test_support::AnimationFile> written_gif(const std::string& path) {
  std::optional<test_support::AnimationFile> file;
  std::string error;
  test_support::wait_for([&] {
    file = test_support::read_gif_animation(path, [](const test_support::AnimationFrame&) { return true; }, error);
    return file.has_value();
  });
  return file;
}

TEST(TerminalKeyRecording, TwoRecordingsOfTheCellsRunGetTwoNumbers) {
  if (terminal_test::tmux_path().empty()) GTEST_SKIP() << "tmux is not installed (apt-get install tmux)";
  test_support::InTempDir folder;
  terminal_test::TmuxSession session(160, 50, test_support::program_path("rockfield"),
                                     {{"VELMORA_VIDEO", "terminal"}});
  ASSERT_EQ(session.failure(), "");
  session.begin();
  ASSERT_TRUE(session.pid());
  for (const char* name : {"rockfield-0000.gif", "rockfield-0001.gif"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(session.send_keys({"C-M-F5"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(session.send_keys({"C-F6"}));
    const auto gif = written_gif(folder.file(name));
    ASSERT_TRUE(gif);
    EXPECT_GE(gif->frames, 1);
    EXPECT_EQ(gif->width, 640);
    EXPECT_EQ(gif->height, 480);
    EXPECT_GT(gif->duration, 0);
  }
  ASSERT_TRUE(session.send_keys({"q"}));
  EXPECT_EQ(session.exit_status(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.file("rockfield-0002.gif")));
}

// A signal ends the run through its end sequence, which finishes the file.
TEST(TerminalKeyRecording, ASignalWhileRecordingFinishesTheFile) {
  if (terminal_test::tmux_path().empty()) GTEST_SKIP() << "tmux is not installed (apt-get install tmux)";
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(number));
    test_support::InTempDir folder;
    terminal_test::TmuxSession session(160, 50, test_support::program_path("globe"), {{"VELMORA_VIDEO", "terminal"}});
    ASSERT_EQ(session.failure(), "");
    session.begin();
    const auto pid = session.pid();
    ASSERT_TRUE(pid);
    ASSERT_TRUE(session.send_keys({"C-F6"}));
    // The title says nothing in a terminal: the recording is there once its
    // temporary file is.
    ASSERT_TRUE(test_support::wait_for([&] {
      for (const auto& entry : std::filesystem::directory_iterator(folder.file(".")))
        if (entry.path().filename().string().find("globe-0000.gif") != std::string::npos) return true;
      return false;
    }));
    ASSERT_EQ(::kill(*pid, number), 0);
    EXPECT_TRUE(session.exit_status());
    const auto gif = written_gif(folder.file("globe-0000.gif"));
    ASSERT_TRUE(gif);
    EXPECT_GE(gif->frames, 1);
    for (const auto& entry : std::filesystem::directory_iterator(folder.file(".")))
      EXPECT_EQ(entry.path().filename().string(), "globe-0000.gif") << "left behind";
  }
}

}  // namespace
}  // namespace velmora
