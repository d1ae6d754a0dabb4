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

// A backend whose open always fails, for testing how initgraph reports that. The other methods do
// nothing or return neutral values, and open_failure supplies the text that ends up in the error
// message.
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

// A recorder that fails at every frame with one fixed text and at the end with a text chosen by
// the test, so that the two can be the same or different.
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
  // A reference to the test's own counter, because the state owns the recorder and the test has no
  // other hold on it. The counter must outlive the recorder.
  int& finishes_;
  std::string finish_error_;
};

// A display that may hold a page back, as a window does to the display's
// rate: the test says when (on poll) and at what time it shows it.
class HoldingDisplay final : public backends::Backend {
 public:
  bool hold = false;          // present() keeps the page for a later poll
  bool show_on_poll = false;  // the next poll shows the page held
  double clock = 0;

  backends::OpenStatus open(const backends::SurfaceRequest&) override { return backends::OpenStatus::ok; }
  void present(const backends::Frame&) override {
    shown_at_.reset();
    if (!hold) shown_at_ = clock;
  }
  backends::PollStatus poll(backends::KeySink& keys) override {
    if (show_on_poll && !shown_at_) {
      shown_at_ = clock;
      keys.page_shown();
    }
    return backends::PollStatus::ok;
  }
  double now() override { return clock; }
  std::optional<double> page_shown_at() override { return shown_at_; }
  void wait_until(double, backends::KeySink&) override {}
  void hide() override {}
  void close() override {}

 private:
  std::optional<double> shown_at_;
};

// Keeps each frame's top left pixel and time, and the end given.
class FrameLog final : public record::Recorder {
 public:
  explicit FrameLog(std::vector<std::pair<int, double>>& frames, double& until)
      : frames_(frames), until_(until) {}
  bool frame(const backends::Frame& frame, double seconds, std::string&) override {
    frames_.emplace_back(frame.pixels[0], seconds);
    return true;
  }
  void shown_until(double seconds) override { until_ = seconds; }
  bool finish(std::string&) override { return true; }
  void abandon() noexcept override {}

 private:
  std::vector<std::pair<int, double>>& frames_;
  double& until_;
};

Settings headless_vga() {
  Settings settings;
  settings.video = "headless";
  // Without a frame rate no call waits for a frame to fall due.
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
  // An empty reason must leave out the brackets as well.
  replace_state(std::make_unique<State>(headless_vga(), std::make_unique<NoDisplay>(""), nullptr,
                                        "globe", Run::test));
  test_support::open_vga_screen();
  EXPECT_STREQ(grapherrormsg(graphresult()),
               "No display could be opened; VELMORA_VIDEO=headless renders without one");
  testing::reset();
  // The text for this code depends on the current state, so a fresh platform gives the ordinary
  // message again.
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
  // The text at the end now differs from that of the frames, so hiding it would lose new
  // information.
  replace_state(std::make_unique<State>(
      headless_vga(), backends::create("headless"),
      std::make_unique<FailingRecorder>(finishes, "cannot rename 'run.gif.tmp': Read-only file system"),
      "globe", Run::program));
  test_support::open_vga_screen();
  ::testing::internal::CaptureStderr();
  kbhit();
  // The frame above causes the first line of the expected output, and this call causes the second.
  end_run(state());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velmora: cannot write 'run.gif': No space left on device\n"
            "velmora: cannot rename 'run.gif.tmp': Read-only file system\n");
  testing::reset();
}

// A page held back is recorded when it reached the screen, as it was given
// even when drawn over since; one another page replaced first is not.
TEST(Recording, FramesStartWhenTheSurfaceShowedTheirPages) {
  auto owned = std::make_unique<HoldingDisplay>();
  HoldingDisplay& display = *owned;
  std::vector<std::pair<int, double>> frames;
  double until = -1;
  replace_state(std::make_unique<State>(headless_vga(), std::move(owned),
                                        std::make_unique<FrameLog>(frames, until), "globe", Run::test));
  test_support::open_vga_screen();
  frames.clear();  // the pages initgraph showed
  display.clock = 1;
  putpixel(0, 0, 1);
  kbhit();  // shown at once
  display.hold = true;
  display.clock = 2;
  putpixel(0, 0, 2);
  kbhit();  // held, then replaced before it is shown
  display.clock = 3;
  putpixel(0, 0, 3);
  kbhit();  // held...
  putpixel(0, 0, 4);
  display.clock = 4;
  display.show_on_poll = true;
  kbhit();  // ...shown by the poll at 4; page 4 is held and never shown
  display.clock = 5;
  end_run(state());
  const std::vector<std::pair<int, double>> expected{{1, 1.0}, {3, 4.0}};
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(until, 5.0);
  testing::reset();
}

}  // namespace
}  // namespace velmora::platform
