// The terminal's size: however large, the picture takes a bounded number of
// cells in its middle; a resize signal that changes nothing sends nothing.
#include <signal.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pty_session.h"

namespace velmora::terminal_test {
namespace {

constexpr std::string_view clear_screen = "\x1b[2J";
constexpr std::string_view leave_screen = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// The resident memory of a process, in KiB.
long resident_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

TEST(TerminalSize, AHugeTerminalGetsTheCappedPictureInItsMiddle) {
  PtySession session(TERMINAL_PROBE, {65535, 65535}, {{"VELMORA_VIDEO", "terminal"}, {"PROBE_PICTURE", "fill"}});
  ASSERT_EQ(session.failure(), "");
  // 400 x 150 cells at most: a 4:3 picture of cells twice as tall as wide
  // fills them, centred in 65535 x 65535.
  const std::string first_row = "\x1b[32693;32568H";
  const std::string last_row = "\x1b[32842;32568H";
  ASSERT_TRUE(session.wait_for_output(last_row)) << "the picture never came to its last row where expected";
  const std::string& shown = session.output();
  EXPECT_NE(shown.find(first_row), std::string::npos) << "the first row is not where expected";
  EXPECT_EQ(shown.find("\x1b[32843;"), std::string::npos) << "a row below the picture was written";
  EXPECT_LT(shown.size(), 1u << 20) << "the first frame sends what 400 x 150 cells take";
  const long memory = resident_kib(session.pid());
  EXPECT_GT(memory, 0);
  EXPECT_LT(memory, 256 * 1024) << "KiB resident";
  ASSERT_TRUE(session.type("q"));
  EXPECT_EQ(session.exit_status(), 0);
}

TEST(TerminalSize, AResizeSignalWithoutANewSizeSendsNothing) {
  PtySession session(TERMINAL_PROBE, {80, 24}, {{"VELMORA_VIDEO", "terminal"}, {"PROBE_PICTURE", "fill"}});
  ASSERT_EQ(session.failure(), "");
  ASSERT_TRUE(session.wait_for_output(clear_screen));
  ASSERT_TRUE(session.wait_for_output("\x1b[24;9H")) << "the picture was never drawn to its last row";
  const std::size_t before = session.output().size();
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(session.signal(SIGWINCH));
  // The same size set again: the terminal itself sends no signal for it.
  ASSERT_TRUE(session.resize({80, 24}));
  ASSERT_TRUE(session.type("q"));
  EXPECT_EQ(session.exit_status(), 0);
  EXPECT_EQ(session.output().substr(before), leave_screen) << "only the end sequence comes after the picture";
}

}  // namespace
}  // namespace velmora::terminal_test
