// Every way a user can end a running program from outside: an interrupt or a
// termination request (one, or a second one), and the window closed. One
// ends it through its own end sequence, as a key would; a second at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>

#include "program_run.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::faults {
namespace {

using namespace std::chrono_literals;
using test_support::SignalStep;

const char* const programs[] = {"rockfield", "lattice", "tumble", "globe"};

// The name of frame n of an every-frame recording "%04d.png".
std::string frame_name(std::size_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "%04zu.png", n);
  return name;
}

struct Ending {
  const char* name;
  int signal;
  bool during_animation;
};
void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }

// Each signal waits for the program's own handler, so it never meets the
// default action. In the headless run the title's delay takes no real time:
// a signal sent as soon as it is handled arrives while the title is up or
// within the first passes. One for the animation waits for its frames.
const Ending endings[] = {
    {"interrupt_at_start", SIGINT, false},
    {"terminate_at_start", SIGTERM, false},
    {"interrupt_during_animation", SIGINT, true},
    {"terminate_during_animation", SIGTERM, true},
    {"window_closed_during_animation", SIGUSR1, true},
};

// Frames 0 (the title) to 2 written: the loop has shown two passes.
constexpr const char* third_frame = "0002.png";

using OneEnding = std::tuple<const char*, Ending>;

class EndsLikeAKey : public ::testing::TestWithParam<OneEnding> {};

// At start the last frame is recorded; during the animation every frame,
// so that the signal can wait for the loop's frames.
TEST_P(EndsLikeAKey, StatusZeroNothingWrittenAndTheRecordingWhole) {
  const auto& [program, ending] = GetParam();
  if (!built(program)) GTEST_SKIP() << program << " is not built";
  test_support::TempDir dir;
  SignalStep step{.signal = ending.signal, .when_caught = true};
  if (ending.during_animation) {
    step.when = test_support::file_exists(dir.file(third_frame));
    step.event = "the animation's frame " + dir.file(third_frame);
  }
  const std::string record = ending.during_animation ? "%04d.png" : "last.png";
  const auto r = run_program(program, {{"VELMORA_RECORD", dir.file(record)}}, {step});
  EXPECT_EQ(r.signals_sent, 1) << r.never_came << " never came";
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  const std::set<std::string> names = names_in(dir.path());
  if (!ending.during_animation) {
    std::string error;
    EXPECT_TRUE(test_support::read_png(dir.file("last.png"), &error)) << error;
    EXPECT_EQ(names, std::set<std::string>{"last.png"});
    return;
  }
  // Frames numbered from 0 without a gap, each whole, and no temporary file.
  EXPECT_GT(names.size(), 3u);
  std::set<std::string> numbered;
  for (std::size_t i = 0; i < names.size(); ++i) numbered.insert(frame_name(i));
  EXPECT_EQ(names, numbered);
  std::string error;
  for (const std::string& name : names)
    EXPECT_TRUE(test_support::read_png(dir.file(name), &error)) << name << ": " << error;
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

// The first signal waits for the animation's file being written (it starts
// with the title); the second follows at once, while the first is still
// pending or only a key in the buffer. Of two pending the lower number is
// taken first, so either may end it.
TEST_P(SecondSignalEndsAtOnce, ByASignalAndWithNoRecordingLeft) {
  const auto& [program, signals] = GetParam();
  if (!built(program)) GTEST_SKIP() << program << " is not built";
  test_support::TempDir dir;
  // The GIF's temporary file, not the lock that is there from the start.
  const auto recording_begun = [folder = dir.path()] {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (entry.path().filename().string().starts_with(".run.gif.tmp-")) return true;
    return false;
  };
  const auto r = run_program(program, {{"VELMORA_RECORD", dir.file("run.gif")}},
                             {{.signal = signals.first,
                               .when_caught = true,
                               .when = recording_begun,
                               .event = "the animation's file begun"},
                              {.signal = signals.second}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signals_sent, 2) << r.never_came << " never came";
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

// The signals whose default would end the process from outside, beyond the
// four: each ends the run as SIGTERM does, and a second one at once.
struct Request {
  const char* name;
  int signal;
};
void PrintTo(const Request& r, std::ostream* out) { *out << r.name; }

const Request requests[] = {
    {"SIGUSR2", SIGUSR2},   {"SIGALRM", SIGALRM}, {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},
    {"SIGXCPU", SIGXCPU},   {"SIGIO", SIGIO},     {"SIGPWR", SIGPWR},       {"SIGSTKFLT", SIGSTKFLT},
    {"SIGRTMIN", SIGRTMIN}, {"SIGRTMAX", SIGRTMAX},
};

// True once the GIF's temporary file holds frames.
std::function<bool()> animation_begun(const std::filesystem::path& folder) {
  return [folder] {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
      if (entry.path().filename().string().starts_with(".run.gif.tmp-") &&
          std::filesystem::file_size(entry.path(), error) > 1024 && !error)
        return true;
    return false;
  };
}

// A GIF written to its end: its last byte is the trailer.
bool ends_with_trailer(const std::filesystem::path& file) {
  const std::string bytes = contents_of(file);
  return bytes.starts_with("GIF89a") && bytes.ends_with(";");
}

class RequestToEnd : public ::testing::TestWithParam<Request> {};

TEST_P(RequestToEnd, EndsTheRunAsTerminateDoesWithTheRecordingWhole) {
  test_support::TempDir dir;
  const auto r = run_program("globe", {{"VELMORA_RECORD", dir.file("run.gif")}},
                             {{.signal = GetParam().signal,
                               .when_caught = true,
                               .when = animation_begun(dir.path()),
                               .event = "the animation begun"}});
  EXPECT_EQ(r.signals_sent, 1) << r.never_came << " never came";
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"run.gif"});
  EXPECT_TRUE(ends_with_trailer(dir.path() / "run.gif"));
}

TEST_P(RequestToEnd, ASecondOneEndsItAtOnceByThatSignalLeavingNothing) {
  test_support::TempDir dir;
  const int signal = GetParam().signal;
  const auto r = run_program("globe", {{"VELMORA_RECORD", dir.file("run.gif")}},
                             {{.signal = signal,
                               .when_caught = true,
                               .when = animation_begun(dir.path()),
                               .event = "the animation begun"},
                              {.signal = signal, .when_taken = true}});
  EXPECT_EQ(r.signals_sent, 2) << r.never_came << " never came";
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.term_signal, signal);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, RequestToEnd, ::testing::ValuesIn(requests),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A termination request at any moment of start-up, before or while the
// recording's files are made: the run ends with a status of the table (0
// through its end sequence, or by the signal before it had begun) and no
// lock or temporary file of it stays. Then a second signal close behind.
TEST(SignalDuringStartUp, LeavesNoFileOfTheRunAndAStatusOfTheTable) {
  std::mt19937 random(22);
  std::uniform_int_distribution<int> moment_ms(0, 12);
  for (const bool twice : {false, true}) {
    for (int run = 0; run < 25; ++run) {
      const auto after = std::chrono::milliseconds(moment_ms(random));
      SCOPED_TRACE((twice ? "SIGTERM and SIGINT after " : "SIGTERM after ") + std::to_string(after.count()) + " ms");
      test_support::TempDir dir;
      std::vector<SignalStep> steps = {{.signal = SIGTERM, .after = after}};
      if (twice) steps.push_back({.signal = SIGINT});
      const auto r = run_program("globe", {{"VELMORA_RECORD", dir.file("s15.gif")}, {"VELMORA_FRAMES", "100000"}},
                                 steps);
      EXPECT_FALSE(r.timed_out);
      std::set<std::string> names = names_in(dir.path());
      if (r.exit_status == 0) {
        EXPECT_EQ(names, std::set<std::string>{"s15.gif"});
      } else {
        EXPECT_EQ(r.exit_status, -1);
        EXPECT_TRUE(r.term_signal == SIGTERM || (twice && r.term_signal == SIGINT)) << r.term_signal;
        EXPECT_EQ(names, std::set<std::string>{});
      }
      EXPECT_EQ(r.err, "");
    }
  }
}

}  // namespace
}  // namespace velmora::faults
