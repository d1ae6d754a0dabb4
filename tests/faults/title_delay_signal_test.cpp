// Signals while the title is up. Headless, the title's delay takes no real
// time, so only a program in a real window (on a private X server) can be
// reached inside it. One signal is a key: the title still stays its full
// time and the loop ends before its first pass. A second ends it at once.
// The signals wait for the title frame to be written, however long the
// window takes to open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "program_run.h"
#include "title_frame.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/temp_dir.h"
#include "x_display.h"

namespace velmora::faults {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using test_support::ProcessResult;
using test_support::RgbImage;
using test_support::RgbPixel;
using test_support::SignalStep;
using test_support::TempDir;
// The clock of file times, so that a frame's time compares with the run's.
using FileClock = std::filesystem::file_time_type::clock;
using FileTime = std::filesystem::file_time_type;

constexpr milliseconds title_time = 2500ms;

// What the first kbhit shows, the key already waiting: the rocks are drawn
// as the field is set up; the others draw only in their loops.
enum class AfterTitle { nothing, starting_rocks };

struct Program {
  const char* name;
  AfterTitle after_title;
};
const Program programs[] = {{"rockfield", AfterTitle::starting_rocks},
                            {"lattice", AfterTitle::nothing},
                            {"tumble", AfterTitle::nothing},
                            {"globe", AfterTitle::nothing}};

struct Ended {
  ProcessResult result;
  FileTime at;
};

// One program in a window of the server, recording every frame shown into
// its own folder; when it started and how and when it ended.
struct WindowRun {
  const Program* program = nullptr;
  std::size_t case_index = 0;
  std::string name;
  std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
  FileTime started;
  // When the test saw the title frame written, just before its signal went.
  std::shared_ptr<std::optional<FileTime>> title_seen = std::make_shared<std::optional<FileTime>>();
  std::future<Ended> ended;

  std::string frame(int number) const { return dir->file(std::to_string(number) + ".png"); }
};

// The first signal's gate: the title frame renamed into place.
SignalStep on_the_title(const WindowRun& run, int signal) {
  auto written = test_support::file_exists(run.frame(0));
  return {.signal = signal,
          .when_caught = true,
          .when =
              [written, seen = run.title_seen] {
                if (!written()) return false;
                *seen = FileClock::now();
                return true;
              },
          .event = "the title frame written"};
}

template <typename Case>
WindowRun start_in_window(const std::string& display, const Program& program, std::size_t case_index,
                          const Case& signal_case) {
  WindowRun run;
  run.program = &program;
  run.case_index = case_index;
  run.name = std::string(program.name) + " " + signal_case.name;
  test_support::ProcessOptions options;
  // Paced at the default rate: the window as a user sees it.
  options.env = {{"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}, {"VELMORA_VIDEO", "window"},
                 {"VELMORA_RECORD", run.dir->file("%d.png")}};
#if defined(__SANITIZE_ADDRESS__)
  // System libraries keep memory to the end (libdbus; Mesa unless frames
  // stay off the GPU).
  options.env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
  options.env.push_back({"SDL_FRAMEBUFFER_ACCELERATION", "0"});
#endif
  options.signals = signal_case.steps(run);
  run.started = FileClock::now();
  run.ended = std::async(std::launch::async, [path = test_support::program_path(program.name), options] {
    ProcessResult result = test_support::run_process(path, options);
    return Ended{std::move(result), FileClock::now()};
  });
  return run;
}

FileTime written_at(const std::string& file) { return std::filesystem::last_write_time(file); }

long long ms_between(FileTime from, FileTime to) {
  return std::chrono::duration_cast<milliseconds>(to - from).count();
}

// The frame read back, or a failure naming the run.
std::optional<RgbImage> read_frame(const WindowRun& run, int number) {
  std::string error;
  auto image = test_support::read_png(run.frame(number), &error);
  if (!image) ADD_FAILURE() << run.name << ": frame " << number << " is not a whole PNG: " << error;
  return image;
}

void expect_title(const WindowRun& run, const RgbImage& frame) {
  EXPECT_EQ(TitleFrameProblem(frame, (frame.width - 1) / 2, (frame.height - 1) / 2), "")
      << run.name << ": frame 0 is not the title";
}

// The signal went as soon as the test saw the title frame; seen within the
// title's time after it was written, it fell inside the title.
void expect_signal_inside_title(const WindowRun& run, const ProcessResult& r) {
  if (!run.title_seen->has_value()) {
    ADD_FAILURE() << run.name << ": no signal was sent: " << r.never_came << " never came";
    return;
  }
  EXPECT_LT(ms_between(written_at(run.frame(0)), **run.title_seen), title_time.count())
      << run.name << ": the test saw the title frame only after the title's time: the signal fell outside it";
}

// The colours in a picture, each as "#RRGGBB".
std::set<std::string> colors_of(const RgbImage& image) {
  std::set<std::uint32_t> values;
  for (const RgbPixel& p : image.pixels) values.insert(std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
  std::set<std::string> names;
  for (const std::uint32_t value : values) {
    char name[8];
    std::snprintf(name, sizeof name, "#%06X", static_cast<unsigned>(value));
    names.insert(name);
  }
  return names;
}

class TitleDelaySignal : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<test_support::XServer>();
    if (!server_->failure().empty()) GTEST_SKIP() << server_->failure();
  }

  // Every built program, once for each signal case, all at once.
  template <typename Case>
  std::vector<WindowRun> start_all(const std::vector<Case>& cases) {
    std::vector<WindowRun> runs;
    for (const Program& program : programs) {
      if (!built(program.name)) continue;
      for (std::size_t i = 0; i < cases.size(); ++i)
        runs.push_back(start_in_window(server_->display(), program, i, cases[i]));
    }
    return runs;
  }

  std::unique_ptr<test_support::XServer> server_;
};

struct OneSignal {
  const char* name;
  int signal;
  std::vector<SignalStep> steps(const WindowRun& run) const { return {on_the_title(run, signal)}; }
};

TEST_F(TitleDelaySignal, OneSignalWaitsForTheWholeTitleThenEndsBeforeTheFirstPass) {
  const std::vector<OneSignal> cases = {{"interrupt", SIGINT}, {"terminate", SIGTERM}};
  std::vector<WindowRun> runs = start_all(cases);
  if (runs.empty()) GTEST_SKIP() << "no program is built";
  const std::set<std::string> black{"#000000"};
  // Black and the rock shapes' colours 9, 10 and 12.
  const std::set<std::string> rock_colors{"#000000", "#5555FF", "#55FF55", "#FF5555"};
  for (WindowRun& run : runs) {
    const auto [r, ended] = run.ended.get();
    const auto lived = ms_between(run.started, ended);
    EXPECT_FALSE(r.timed_out) << run.name;
    EXPECT_EQ(r.signals_sent, 1) << run.name << ": " << r.never_came << " never came";
    EXPECT_EQ(r.term_signal, 0) << run.name;
    EXPECT_EQ(r.exit_status, 0) << run.name;
    EXPECT_EQ(r.out, "") << run.name;
    EXPECT_EQ(r.err, "") << run.name;
    EXPECT_GE(lived, title_time.count()) << run.name << ": the title was cut short";
    expect_signal_inside_title(run, r);
    // The title, then the one frame of the kbhit that found the key: a
    // pass would have needed a second kbhit.
    const std::set<std::string> title_and_one{"0.png", "1.png"};
    const auto names = names_in(run.dir->path());
    EXPECT_EQ(names, title_and_one) << run.name;
    if (names != title_and_one) continue;
    // The delay counts from its call, and frame 0 is shown and written
    // inside it; a title cut short by the signal would end about
    // into_the_title after frame 0, far below this.
    EXPECT_GE(ms_between(written_at(run.frame(0)), written_at(run.frame(1))), title_time.count() - 250)
        << run.name << ": the title was not shown its full time";
    const auto title = read_frame(run, 0);
    const auto first = read_frame(run, 1);
    if (!title || !first) continue;
    expect_title(run, *title);
    if (run.program->after_title == AfterTitle::starting_rocks)
      EXPECT_EQ(colors_of(*first), rock_colors) << run.name << ": not the starting rocks in their colours";
    else
      EXPECT_EQ(colors_of(*first), black) << run.name << ": something was drawn";
  }
}

struct TwoSignals {
  const char* name;
  int first, second;
  // The second goes once the first has been taken: the same signal sent
  // while the first is still pending would merge into it.
  std::vector<SignalStep> steps(const WindowRun& run) const {
    return {on_the_title(run, first), {.signal = second, .when_taken = true}};
  }
};

TEST_F(TitleDelaySignal, ASecondSignalEndsAtOnceLeavingOnlyTheWholeTitleFrame) {
  const std::vector<TwoSignals> cases = {{"interrupt_twice", SIGINT, SIGINT},
                                         {"terminate_then_interrupt", SIGTERM, SIGINT},
                                         {"interrupt_then_terminate", SIGINT, SIGTERM}};
  std::vector<WindowRun> runs = start_all(cases);
  if (runs.empty()) GTEST_SKIP() << "no program is built";
  for (WindowRun& run : runs) {
    const auto [r, ended] = run.ended.get();
    const TwoSignals& c = cases[run.case_index];
    EXPECT_FALSE(r.timed_out) << run.name;
    EXPECT_EQ(r.signals_sent, 2) << run.name << ": " << r.never_came << " never came";
    EXPECT_EQ(r.exit_status, -1) << run.name;
    EXPECT_EQ(r.term_signal, c.second) << run.name;
    EXPECT_EQ(r.out, "") << run.name;
    EXPECT_EQ(r.err, "") << run.name;
    expect_signal_inside_title(run, r);
    // No frame after the title, and no temporary file beside it.
    const std::set<std::string> title_only{"0.png"};
    const auto names = names_in(run.dir->path());
    EXPECT_EQ(names, title_only) << run.name;
    if (names != title_only) continue;
    // Waiting out the title would have ended it no sooner than its time.
    EXPECT_LT(ms_between(written_at(run.frame(0)), ended), title_time.count())
        << run.name << ": did not end at once";
    if (const auto title = read_frame(run, 0)) expect_title(run, *title);
  }
}

}  // namespace
}  // namespace velmora::faults
