// The ways a real program ends: run-time errors, graphics calls without
// graphics, bad settings and signals; each leaves its recording complete.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "velmora/test_support/headless_run.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using velmora::test_support::ProcessOptions;
using velmora::test_support::ProcessResult;
using velmora::test_support::TempDir;

// Runs the probe program in its own process with one command word, the headless settings plus env,
// and the signals to send. The result carries its output, its error text and how it ended.
ProcessResult probe(const char* what, std::vector<std::pair<std::string, std::string>> env = {},
                    std::vector<velmora::test_support::SignalStep> signals = {}) {
  ProcessOptions options = velmora::test_support::headless_options(env);
  options.args = {what};
  options.signals = std::move(signals);
  return velmora::test_support::run_process(API_PROBE, options);
}

// The recording of the last frame: written whole, with the mode's size.
void expect_whole_recording(const std::string& path) {
  // A failed ASSERT leaves only this helper, before image is dereferenced; the calling test goes
  // on with its next check.
  std::string error;
  const auto image = velmora::test_support::read_png(path, &error);
  ASSERT_TRUE(image.has_value()) << error;
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 480);
}

struct RunErrorCase {
  const char* command;
  // Serves both as the number in the message and as the exit status, so it has to fit the eight
  // bits a parent process gets to see.
  int code;
};

TEST(RunError, ReportsTheNumberAndTheSourcePlaceAndExitsWithTheNumber) {
  // round-too-small passes -2147483648.0 itself, which is refused with 207, although
  // checks_test.cpp has -2147483647.5 round to that same number.
  const RunErrorCase cases[] = {
      {"run-error", 203},         {"divide-by-zero", 200}, {"quotient-overflow", 205},
      {"not-finite", 205},        {"round-too-large", 207}, {"out-of-16-bits", 201},
      {"round-nan", 207},         {"round-too-small", 207},
  };
  for (const auto& c : cases) {
    // A new directory for each case, so that a last.png from an earlier case cannot pass for this
    // one's.
    TempDir dir;
    const auto r = probe(c.command, {{"VELMORA_RECORD", dir.file("last.png")}});
    // The probe prints the line of the call that fails.
    const std::string line = r.out.substr(0, r.out.find('\n'));
    // The place reported is the caller's line, not one inside the library. The probe prints
    // __LINE__ + 1, so each failing call there must stay directly below its next_line call, or
    // this comparison fails.
    EXPECT_EQ(r.err, "Runtime error " + std::to_string(c.code) +
                         " at tests/platform/api/api_probe.cpp:" + line + "\n")
        << c.command;
    EXPECT_EQ(r.exit_status, c.code) << c.command;
    expect_whole_recording(dir.file("last.png"));
  }
}

struct NotOpenCase {
  const char* command;
  const char* adapter;
  const char* message;
};

TEST(NotOpen, AGraphicsCallWithoutGraphicsNamesTheFaultAndExitsWith1) {
  // The brackets tell why graphics is not open: never initialised, a failed initgraph with its
  // error text, or closed again. A failed initgraph returns to the program; the next graphics call
  // is what ends it.
  const NotOpenCase cases[] = {
      {"draw-unopened", "vga",
       "velmora: cleardevice() called while graphics is not initialised (initgraph was not "
       "called); call initgraph first\n"},
      {"draw-after-failure", "none",
       "velmora: cleardevice() called while graphics is not initialised (initgraph: Graphics "
       "hardware not detected); call initgraph first\n"},
      {"draw-unregistered", "ega",
       "velmora: putpixel() called while graphics is not initialised (initgraph: Graphics driver "
       "not registered); call initgraph first\n"},
      {"draw-after-close", "vga",
       "velmora: getmaxx() called while graphics is not initialised (closegraph closed it); call "
       "initgraph first\n"},
  };
  for (const auto& c : cases) {
    const auto r = probe(c.command, {{"VELMORA_ADAPTER", c.adapter}});
    EXPECT_EQ(r.err, c.message) << c.command;
    EXPECT_EQ(r.exit_status, 1) << c.command;
  }
}

TEST(NotOpen, TheRecordingIsStillFinished) {
  TempDir dir;
  // This command calls kbhit while graphics is still open, so there is a frame to record before
  // the faulty getmaxx call.
  const auto r = probe("draw-after-close", {{"VELMORA_RECORD", dir.file("last.png")}});
  EXPECT_EQ(r.exit_status, 1);
  expect_whole_recording(dir.file("last.png"));
}

TEST(Settings, ABadValueStopsTheProgramWithStatus2BeforeAnythingRuns) {
  // Two bad values in one run: both are reported, one line each, instead of stopping at the first.
  const auto r = probe("settings", {{"VELMORA_FPS", "abc"}, {"VELMORA_SCALE", "-2"}});
  EXPECT_EQ(r.err,
            "velmora: VELMORA_FPS: 'abc' is not accepted; give a whole number of frames a second, 0 or more "
            "(0: never wait)\n"
            "velmora: VELMORA_SCALE: '-2' is not accepted; give a whole number of window pixels per screen "
            "pixel from 1 to 16 (0: the largest that fits)\n");
  // The probe prints "started" as soon as its first kbhit returns, so empty output shows that it
  // never got that far.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exit_status, 2);
}

TEST(Settings, ARecordingThatCannotBeMadeStopsTheProgramWithStatus2) {
  TempDir dir;
  const auto r = probe("settings", {{"VELMORA_RECORD", dir.file("run.bmp")}});
  // Only the start of the message is fixed, since rfind from position 0 tests for a prefix; the
  // count below holds the rest to a single line.
  EXPECT_EQ(r.err.rfind("velmora: VELMORA_RECORD='" + dir.file("run.bmp") + "': ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exit_status, 2);
}

TEST(Settings, GoodValuesLetTheProgramRun) {
  // Zero is a valid frame rate, meaning never wait, and must not be taken for a bad value.
  const auto r = probe("settings", {{"VELMORA_FPS", "0"}, {"VELMORA_SEED", "12"}, {"VELMORA_ASPECT", "0"}});
  EXPECT_EQ(r.out, "started\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_status, 0);
}

TEST(Settings, AnUnknownNameIsToldWithTheNearestSettingAndTheRunGoesOn) {
  const auto r = probe("settings", {{"VELMORA_SPEED", "3"}, {"VELMORA_FRAME", "2"}});
  EXPECT_EQ(r.out, "started\n");
  // FRAME is reported before SPEED although it is set after it, so the lines do not follow the
  // order given here.
  EXPECT_EQ(r.err,
            "velmora: VELMORA_FRAME is not a setting (VELMORA_FRAMES?)\n"
            "velmora: VELMORA_SPEED is not a setting (VELMORA_SEED?)\n");
  EXPECT_EQ(r.exit_status, 0);
}

TEST(EndOfRun, ReturnAndExitBothFinishTheRecording) {
  for (const char* command : {"loop", "exit-3"}) {
    TempDir dir;
    // No signal is sent, so the loop command, which waits for a key, depends on the limit of 3
    // frames to reach its end. The other command leaves through std::exit, which does not destroy
    // the locals of the calling functions, so finishing the recording cannot depend on them.
    const auto r = probe(command, {{"VELMORA_RECORD", dir.file("last.png")}, {"VELMORA_FRAMES", "3"}});
    EXPECT_EQ(r.exit_status, std::string_view(command) == "loop" ? 0 : 3) << command;
    expect_whole_recording(dir.file("last.png"));
  }
}

TEST(Signals, OneSignalIsAKeySoTheProgramEndsThroughItsOwnEndSequence) {
  for (const int number : {SIGINT, SIGTERM}) {
    TempDir dir;
    // The signal waits for "ready", which the probe prints after opening graphics. It then arrives
    // through kbhit and getch as key 27, and "ended" shows that restorecrtmode returned too.
    const auto r = probe("loop", {{"VELMORA_RECORD", dir.file("last.png")}}, {{number, 0ms, "ready"}});
    EXPECT_EQ(r.out, "ready\nkey 27\nended\n") << number;
    EXPECT_EQ(r.exit_status, 0) << number;
    EXPECT_EQ(r.err, "");
    expect_whole_recording(dir.file("last.png"));
  }
}

TEST(Signals, ASecondSignalEndsTheProgramAtOnceAndLeavesNoFile) {
  TempDir dir;
  // The second signal waits until the first has been read as key 27. Sent back to back, the two
  // could merge into one pending signal.
  const auto r = probe("keys", {{"VELMORA_RECORD", dir.file("last.png")}},
                       {{SIGINT, 0ms, "ready"}, {SIGINT, 0ms, "key 27"}});
  EXPECT_EQ(r.signals_sent, 2);
  // The process must die of the signal itself, not exit with a status of its own; the keys command
  // has no other way out of its loop.
  EXPECT_EQ(r.term_signal, SIGINT);
  EXPECT_FALSE(r.timed_out);
  // Neither the recording nor a temporary file of it is left behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
