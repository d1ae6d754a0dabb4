// Every way a user can end a running program from outside: an interrupt or a
// termination request (one, or a second one), and the window closed. One
// ends it through its own end sequence, as a key would; a second at once.
#include <gtest/gtest.h>

#include <csignal>

#include "program_run.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::faults {
namespace {

using namespace std::chrono_literals;
using test_support::SignalStep;

const char* const programs[] = {"rockfield", "lattice", "tumble", "globe"};

struct Ending {
  const char* name;
  std::vector<SignalStep> signals;
};
void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }

// Each signal waits for the program's own handler, so it never meets the
// default action. In the headless run the title's delay takes no real time:
// a signal sent as soon as it is handled arrives while the title is up or
// within the first passes.
const Ending endings[] = {
    {"interrupt_at_start", {{SIGINT, 0ms, "", true}}},
    {"terminate_at_start", {{SIGTERM, 0ms, "", true}}},
    {"interrupt_during_animation", {{SIGINT, 500ms, "", true}}},
    {"terminate_during_animation", {{SIGTERM, 500ms, "", true}}},
    {"window_closed_during_animation", {{SIGUSR1, 500ms, "", true}}},
};

using OneEnding = std::tuple<const char*, Ending>;

class EndsLikeAKey : public ::testing::TestWithParam<OneEnding> {};

TEST_P(EndsLikeAKey, StatusZeroNothingWrittenAndTheRecordingWhole) {
  const auto& [program, ending] = GetParam();
  if (!built(program)) GTEST_SKIP() << program << " is not built";
  test_support::TempDir dir;
  const auto r = run_program(program, {{"VELMORA_RECORD", dir.file("last.png")}}, ending.signals);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  std::string error;
  EXPECT_TRUE(test_support::read_png(dir.file("last.png"), &error)) << error;
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"last.png"});
}

INSTANTIATE_TEST_SUITE_P(Programs, EndsLikeAKey,
                         ::testing::Combine(::testing::ValuesIn(programs), ::testing::ValuesIn(endings)),
                         [](const auto& param_info) {
                           return std::string(std::get<0>(param_info.param)) + "_" +
                                  std::get<1>(param_info.param).name;
                         });

struct SecondSignal {
  const char* name;
  int first, second;
};
void PrintTo(const SecondSignal& s, std::ostream* out) { *out << s.name; }

const SecondSignal second_signals[] = {
    {"interrupt_then_terminate", SIGINT, SIGTERM},
    {"terminate_then_interrupt", SIGTERM, SIGINT},
};

using OneSecondSignal = std::tuple<const char*, SecondSignal>;

class SecondSignalEndsAtOnce : public ::testing::TestWithParam<OneSecondSignal> {};

// Two different signals are never merged into one, so the second always
// arrives while the first is still being taken as a key. When both are
// pending at once the lower number is taken first, so either may end it.
TEST_P(SecondSignalEndsAtOnce, ByASignalAndWithNoRecordingLeft) {
  const auto& [program, signals] = GetParam();
  if (!built(program)) GTEST_SKIP() << program << " is not built";
  test_support::TempDir dir;
  const auto r = run_program(program, {{"VELMORA_RECORD", dir.file("run.gif")}},
                             {{signals.first, 500ms, "", true}, {signals.second, 0ms, "", false}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signals_sent, 2);
  EXPECT_EQ(r.exit_status, -1);
  EXPECT_TRUE(r.term_signal == signals.first || r.term_signal == signals.second) << r.term_signal;
  EXPECT_EQ(r.err, "");
  // Neither the GIF nor its temporary file.
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Programs, SecondSignalEndsAtOnce,
                         ::testing::Combine(::testing::ValuesIn(programs), ::testing::ValuesIn(second_signals)),
                         [](const auto& param_info) {
                           return std::string(std::get<0>(param_info.param)) + "_" +
                                  std::get<1>(param_info.param).name;
                         });

}  // namespace
}  // namespace velmora::faults
