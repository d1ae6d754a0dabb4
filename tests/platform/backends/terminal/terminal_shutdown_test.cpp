// A terminal that stops reading (a stalled connection) must not keep a
// signal from ending the run: the recording is still completed (or, after a
// second signal, removed), the mode is put back, and the screen is given
// back once the terminal reads again.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pty_session.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"

namespace velmora::terminal_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view enter_screen = "\x1b[?1049h";
constexpr std::string_view leave_screen = "\x1b[?1049l";

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the program is doing, as /proc says: the call it is in and its
// first argument.
std::string current_call(pid_t pid) {
  std::istringstream line(read_file("/proc/" + std::to_string(pid) + "/syscall"));
  std::string number, first;
  line >> number >> first;
  return number + " " + first;
}

// The terminal holds all it will take, so the program waits to write more
// (in the write itself, or in a poll for it) and stays there.
bool wait_until_stalled(PtySession& session) {
  int same = 0;
  return test_support::wait_for(
      [&] {
        const std::string call = current_call(session.pid());
        const bool waits = call == "1 0x1" || call.starts_with("7 ");
        same = waits ? same + 1 : 0;
        return same >= 10;
      },
      test_support::hang_guard, 50ms);
}

struct StallCase {
  const char* name;
  std::vector<int> signals;
  int status;
  bool recording_kept;
};

class StalledTerminal : public ::testing::TestWithParam<StallCase> {};

TEST_P(StalledTerminal, SignalsEndTheRunWithinThreeSeconds) {
  const StallCase& c = GetParam();
  test_support::TempDir dir;
  PtySession session(test_support::program_path("rockfield"), {160, 50},
                     {{"VELMORA_VIDEO", "terminal"}, {"VELMORA_RECORD", dir.file("run.gif")}},
                     dir.file("errors"));
  ASSERT_EQ(session.failure(), "");
  ASSERT_TRUE(session.wait_for_output(enter_screen)) << "the picture never came";
  session.stop_reading();
  ASSERT_TRUE(wait_until_stalled(session));

  const auto sent = std::chrono::steady_clock::now();
  for (const int number : c.signals) session.signal(number);
  // Only a guard: the time is measured.
  const auto status = session.exit_status(60s);
  const auto took = std::chrono::steady_clock::now() - sent;
  ASSERT_TRUE(status) << "the run never ended";
  EXPECT_LT(took, 3s);
  EXPECT_EQ(*status, c.status) << read_file(dir.file("errors"));

  const auto mode = session.mode();
  ASSERT_TRUE(mode);
  EXPECT_TRUE(same_mode(*mode, session.initial_mode())) << "the terminal's mode was not put back";
  // Once the terminal reads again it is given the normal screen back.
  session.start_reading();
  const std::string& shown = session.output();
  const std::size_t entered = shown.rfind(enter_screen);
  const std::size_t left = shown.rfind(leave_screen);
  EXPECT_TRUE(left != std::string::npos && left > entered) << "the screen was not given back";

  if (c.recording_kept) {
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"errors", "run.gif"}));
    const std::string gif = read_file(dir.file("run.gif"));
    ASSERT_GT(gif.size(), 6u);
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    EXPECT_EQ(gif.back(), ';') << "the recording ends with its trailer";
  } else {
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"errors"})) << "the recording is removed";
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledTerminal,
                         ::testing::Values(StallCase{"one_signal", {SIGINT}, 0, true},
                                           StallCase{"two_signals", {SIGINT, SIGINT}, 128 + SIGINT, false},
                                           StallCase{"four_signals", {SIGINT, SIGINT, SIGTERM, SIGTERM},
                                                     128 + SIGINT, false}),
                         [](const ::testing::TestParamInfo<StallCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velmora::terminal_test
