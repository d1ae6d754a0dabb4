// Stopped, the program gives the terminal back as on exit; continued, it
// takes it again and draws the whole picture anew.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pty_session.h"

namespace velmora::terminal_test {
namespace {

constexpr std::string_view enter_screen = "\x1b[?1049h";
constexpr std::string_view leave_screen = "\x1b[?1049l";
constexpr std::string_view clear_screen = "\x1b[2J";

struct StopCase {
  const char* name;
  int signal;
};

class StoppedInTerminal : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedInTerminal, GivesTheTerminalBackAndTakesItAgainWhenContinued) {
  // The probe's white picture: 64 x 24 cells of one colour at 80 x 24.
  PtySession session(TERMINAL_PROBE, {80, 24}, {{"VELMORA_VIDEO", "terminal"}, {"PROBE_PICTURE", "fill"}});
  ASSERT_EQ(session.failure(), "");
  ASSERT_TRUE(session.wait_for_output(clear_screen)) << "the picture never came";
  // 64 columns centred in 80 leave 8 on each side, so each row starts at column 9, counted from 1;
  // row 24 is the last.
  ASSERT_TRUE(session.wait_for_output("\x1b[24;9H")) << "the picture was never drawn to its last row";

  // Searches from here on skip the first picture's output.
  const std::size_t before_stop = session.output().size();
  ASSERT_TRUE(session.signal(GetParam().signal));
  ASSERT_TRUE(test_support::wait_for([&] { return session.stopped(); })) << "it did not stop";
  // The screen switch is the last part of the end sequence, so once it is here the cursor and wrap
  // codes checked below have arrived too.
  ASSERT_TRUE(session.wait_for_output(leave_screen, before_stop)) << "the screen was not given back";
  const std::string given_back = session.output().substr(before_stop);
  EXPECT_NE(given_back.find("\x1b[?25h"), std::string::npos) << "the cursor is shown";
  EXPECT_NE(given_back.find("\x1b[?7h"), std::string::npos) << "lines wrap again";
  auto mode = session.mode();
  ASSERT_TRUE(mode);
  EXPECT_TRUE(same_mode(*mode, session.initial_mode())) << "the mode is the terminal's own while stopped";

  // Taken while the program is stopped, so the enter sequence from its start cannot pass for the
  // new one.
  const std::size_t before_continue = session.output().size();
  ASSERT_EQ(kill(session.pid(), SIGCONT), 0);
  ASSERT_TRUE(session.wait_for_output(enter_screen, before_continue)) << "the screen was not taken again";
  ASSERT_TRUE(session.wait_for_output("\x1b[24;9H", before_continue)) << "the picture was not drawn again";
  const std::string redrawn = session.output().substr(before_continue);
  const std::size_t cleared = redrawn.find(clear_screen);
  ASSERT_NE(cleared, std::string::npos);
  // Cells of one colour can be sent as spaces on a background, so a full redraw has at least 64 *
  // 24 = 1536 of them after the clear; sending only changed cells would fall short.
  EXPECT_GE(std::count(redrawn.begin() + static_cast<std::ptrdiff_t>(cleared), redrawn.end(), ' '), 64 * 24)
      << "every cell is sent again";
  mode = session.mode();
  ASSERT_TRUE(mode);
  // No line buffering, no echo, and no signals made from keys.
  EXPECT_EQ(mode->c_lflag & (ICANON | ECHO | ISIG), 0u) << "keys are raw again";

  // The probe leaves its key loop on q, closes the graphics and returns 0, which also shows that
  // keys still reach it after the stop.
  ASSERT_TRUE(session.type("q"));
  EXPECT_EQ(session.exit_status(), 0);
  mode = session.mode();
  ASSERT_TRUE(mode);
  EXPECT_TRUE(same_mode(*mode, session.initial_mode()));
}

// The stop signals a program can catch; SIGSTOP cannot be caught, so it would leave no chance to
// give the terminal back.
INSTANTIATE_TEST_SUITE_P(Stops, StoppedInTerminal,
                         ::testing::Values(StopCase{"SIGTSTP", SIGTSTP}, StopCase{"SIGTTIN", SIGTTIN},
                                           StopCase{"SIGTTOU", SIGTTOU}),
                         [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velmora::terminal_test
