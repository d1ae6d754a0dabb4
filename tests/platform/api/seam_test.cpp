// The platform against stand-ins for a backend and a recorder: a display
// that cannot be opened, and a recording that fails.
#include <gtest/gtest.h>

#include "state.h"
#include "velmora/testing.h"
#include "velmora/graphics.h"
#include "velmora/runtime.h"
#include "velmora/test_support/screen.h"

namespace velmora::platform {
namespace {

class NoDisplay final : public backends::Backend {
 public:
  explicit NoDisplay(std::string reason) : reason_(std::move(reason)) {}
  backends::OpenStatus open(const backends::SurfaceRequest&) override {
    return backends::OpenStatus::no_display;
  }
  void present(const backends::Frame&) override {}
  backends::PollStatus poll(backends::KeySink&) override { return backends::PollStatus::ok; }
  double now() override { return 0; }
  void wait_until(double, backends::KeySink&) override {}
  void hide() override {}
  void close() override {}
  std::string open_failure() const override { return reason_; }

 private:
  std::string reason_;
};

class FailingRecorder final : public record::Recorder {
 public:
  FailingRecorder(int& finishes, std::string finish_error)
      : finishes_(finishes), finish_error_(std::move(finish_error)) {}
  bool frame(const backends::Frame&, double, std::string& error) override {
    error = "cannot write 'run.gif': No space left on device";
    return false;
  }
  bool finish(std::string& error) override {
    ++finishes_;
    error = finish_error_;
    return false;
  }
  void abandon() noexcept override {}

 private:
  int& finishes_;
  std::string finish_error_;
};

Settings headless_vga() {
  Settings settings;
  settings.video = "headless";
  settings.fps = 0;
  return settings;
}

TEST(NoDisplay, InitgraphFailsAsNotDetectedAndTheMessageSaysWhyAndWhatToDo) {
  replace_state(std::make_unique<State>(headless_vga(),
                                        std::make_unique<NoDisplay>("cannot open display ':9'"),
                                        nullptr, "globe", Run::test));
  test_support::open_vga_screen();
  EXPECT_EQ(graphresult(), grNotDetected);
  EXPECT_STREQ(grapherrormsg(grNotDetected),
               "No display could be opened (cannot open display ':9'); VELMORA_VIDEO=headless "
               "renders without one");
  replace_state(std::make_unique<State>(headless_vga(), std::make_unique<NoDisplay>(""), nullptr,
                                        "globe", Run::test));
  test_support::open_vga_screen();
  EXPECT_STREQ(grapherrormsg(graphresult()),
               "No display could be opened; VELMORA_VIDEO=headless renders without one");
  testing::reset();
  EXPECT_STREQ(grapherrormsg(grNotDetected), "Graphics hardware not detected");
}

TEST(Recording, AFailureIsReportedOnceAndTheRunGoesOnAndFinishesOnce) {
  int finishes = 0;
  replace_state(std::make_unique<State>(headless_vga(), backends::create("headless"),
                                        std::make_unique<FailingRecorder>(
                                            finishes, "cannot write 'run.gif': No space left on device"),
                                        "globe", Run::program));
  test_support::open_vga_screen();
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) kbhit();
  delay(10);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velmora: cannot write 'run.gif': No space left on device\n");
  EXPECT_EQ(state().pacing.frames_shown, 6);

  ::testing::internal::CaptureStderr();
  end_run(state());
  end_run(state());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the same failure is told once";
  EXPECT_EQ(finishes, 1);
  testing::reset();
}

TEST(Recording, ADifferentFailureAtTheEndIsReportedToo) {
  int finishes = 0;
  replace_state(std::make_unique<State>(
      headless_vga(), backends::create("headless"),
      std::make_unique<FailingRecorder>(finishes, "cannot rename 'run.gif.tmp': Read-only file system"),
      "globe", Run::program));
  test_support::open_vga_screen();
  ::testing::internal::CaptureStderr();
  kbhit();
  end_run(state());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velmora: cannot write 'run.gif': No space left on device\n"
            "velmora: cannot rename 'run.gif.tmp': Read-only file system\n");
  testing::reset();
}

}  // namespace
}  // namespace velmora::platform
