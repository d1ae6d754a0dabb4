/*
 * Checks how keys, waiting and frames work together on a simulated clock that starts at 0 after
 * each reset, so no test depends on real time. Keys are pressed at once or scheduled for a later
 * time and pass through one buffer to kbhit and getch. Once graphics is open, kbhit also shows a
 * frame, first moving the clock forward to the time that frame is due, while delay shows one and
 * then moves the clock by its own length. The order of these calls therefore decides the times
 * that are expected.
 */
#include <gtest/gtest.h>

#include "open_graphics.h"
#include "velmora/runtime.h"

namespace velmora::api_test {
namespace {

TEST(Keyboard, KbhitKeepsTheKeyAndGetchRemovesIt) {
  open_detected();
  EXPECT_FALSE(kbhit());
  testing::press_key('a');
  EXPECT_TRUE(kbhit());
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(testing::keys_waiting(), 1);
  EXPECT_EQ(getch(), 'a');
  EXPECT_FALSE(kbhit());
}

TEST(Keyboard, AnExtendedKeyIsReadAsZeroThenItsCode) {
  open_detected();
  testing::press_extended_key(72);
  // A second key is queued behind the extended one to show that the code is read before it.
  testing::press_key('x');
  // Zero announces that a code follows, so a reader must call getch once more before it treats the
  // next value as a key.
  EXPECT_EQ(getch(), 0);
  EXPECT_TRUE(kbhit()) << "the code is still waiting";
  EXPECT_EQ(getch(), 72);
  EXPECT_EQ(getch(), 'x');
}

TEST(Keyboard, TheBufferHoldsSixteenKeysAndDropsTheRest) {
  open_detected();
  // The 20 keys run from 'a' to 't'. The first 16, up to 'p', are kept and the newest four are
  // lost.
  for (int i = 0; i < 20; ++i) testing::press_key('a' + i);
  EXPECT_EQ(testing::keys_waiting(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(getch(), 'a' + i);
  EXPECT_FALSE(kbhit());
}

TEST(Keyboard, GetchWithNoKeyThatCouldComeGivesEscapeAtOnce) {
  open_detected();
  // Waiting could never end with no key buffered or scheduled, so getch gives 27, and does so on
  // each call without moving the clock.
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(testing::clock_ms(), 0);
}

TEST(Keyboard, GetchWaitsForAKeyThatIsGoingToBePressed) {
  open_detected();
  testing::press_key_at(300, 'q');
  // getch moves the clock to the time of the scheduled key instead of giving Escape.
  EXPECT_EQ(getch(), 'q');
  EXPECT_EQ(testing::clock_ms(), 300);
}

TEST(Keyboard, AClosedSurfaceIsOneEscapeKey) {
  open_detected();
  testing::simulate_close();
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getch(), 27);
  testing::simulate_close();
  EXPECT_FALSE(kbhit()) << "the surface closes once";
}

TEST(Delay, AdvancesTheClockByExactlyItsTimeAndShowsAFrameAtItsStart) {
  open_detected();
  std::int64_t expected = 0;
  // Zero is included because even an empty delay shows a frame. The clock reads 0, 1, 18, 2518 and
  // 3517 after the calls.
  for (const unsigned ms : {0u, 1u, 17u, 2500u, 999u}) {
    const long frames = testing::frames_shown();
    delay(ms);
    expected += ms;
    EXPECT_EQ(testing::clock_ms(), expected) << ms;
    EXPECT_EQ(testing::frames_shown(), frames + 1) << ms;
  }
}

TEST(Delay, AKeyPressedMeanwhileIsTakenInButDoesNotShortenIt) {
  open_detected();
  testing::press_key_at(1000, 'k');
  delay(2500);
  EXPECT_EQ(testing::clock_ms(), 2500);
  // No kbhit has run since the key was pressed, so delay itself must have moved it into the
  // buffer.
  EXPECT_EQ(testing::keys_waiting(), 1);
  EXPECT_EQ(getch(), 'k');
}

TEST(Delay, TheFrameAtItsStartShowsThePageAsItWasThen) {
  open_detected();
  putpixel(0, 0, 4);
  delay(100);
  // This change comes after the frame, so the shown pixel keeps colour 4 until another frame is
  // shown.
  putpixel(0, 0, 0);
  EXPECT_EQ(testing::shown_pixels()[0], 4);
}

TEST(Frames, EachKbhitShowsOneFrame) {
  open_detected();
  for (int i = 1; i <= 5; ++i) {
    kbhit();
    EXPECT_EQ(testing::frames_shown(), i);
  }
}

TEST(Frames, NothingIsShownBeforeGraphicsOpens) {
  testing::reset();
  kbhit();
  delay(5);
  EXPECT_EQ(testing::frames_shown(), 0);
}

TEST(Pacing, AtSixtyFramesASecondFramesAreASixtiethApart) {
  open_detected(with_fps(60));
  for (int frame = 0; frame < 7; ++frame) {
    kbhit();
    // Adding half of 60 rounds to the nearest millisecond: 0, 17, 33, 50, 67, 83, 100. Each time
    // is worked out from the frame number, so rounding does not pile up; steps of 17 would reach
    // 102 at frame 6.
    EXPECT_EQ(testing::clock_ms(), (frame * 1000 + 30) / 60) << frame;
  }
}

TEST(Pacing, TheTimeAPassTakesIsInsideItsPeriod) {
  // A pass that draws for some milliseconds still shows frame k at k / 60.
  for (const int work_ms : {0, 3, 9, 16}) {
    open_detected(with_fps(60));
    for (int frame = 0; frame < 7; ++frame) {
      kbhit();
      EXPECT_EQ(testing::clock_ms(), (frame * 1000 + 30) / 60) << work_ms << " ms, frame " << frame;
      testing::advance_clock(work_ms);
    }
  }
}

TEST(Pacing, OneLateFrameMovesTheScheduleOnAndLaterOnesKeepIt) {
  open_detected(with_fps(50));  // 20 ms a frame
  const struct {
    int work_ms;  // the pass before the frame
    int shown_ms;
  } frames[] = {{0, 0}, {5, 20}, {30, 50}, {2, 70}, {19, 90}, {0, 110}};
  for (const auto& f : frames) {
    testing::advance_clock(f.work_ms);
    kbhit();
    EXPECT_EQ(testing::clock_ms(), f.shown_ms) << "after " << f.work_ms << " ms of work";
  }
}

TEST(Delay, CountsFromItsCallAndKbhitFramesKeepTheirSchedule) {
  open_detected(with_fps(50));
  kbhit();           // due at 0
  delay(7);          // 0 .. 7
  kbhit();           // due at 20
  EXPECT_EQ(testing::clock_ms(), 20);
  delay(30);         // 20 .. 50: the frame due at 40 is late
  kbhit();
  EXPECT_EQ(testing::clock_ms(), 50);
  kbhit();
  EXPECT_EQ(testing::clock_ms(), 70);
}

TEST(Pacing, FallingBehindIsNotCaughtUp) {
  open_detected(with_fps(50));  // 20 ms a frame
  kbhit();                     // at 0
  testing::advance_clock(55);  // a slow pass
  kbhit();
  EXPECT_EQ(testing::clock_ms(), 55) << "late: shown at once";
  kbhit();
  // The next frame comes at 75 and not at 60, where the old schedule would have put it, so a slow
  // pass is not followed by a burst of frames.
  EXPECT_EQ(testing::clock_ms(), 75) << "the next one counts from the late frame";
}

TEST(Pacing, TheDeadlineCountsFromTheFrameAtTheStartOfADelay) {
  open_detected(with_fps(50));
  kbhit();
  delay(5);  // a frame at 0, then 5 ms
  kbhit();
  EXPECT_EQ(testing::clock_ms(), 20);
}

TEST(Pacing, ZeroFramesASecondNeverWaits) {
  open_detected(with_fps(0));
  for (int i = 0; i < 1000; ++i) kbhit();
  EXPECT_EQ(testing::clock_ms(), 0);
  EXPECT_EQ(testing::frames_shown(), 1000);
}

TEST(FrameLimit, ExactlyNPassesRunBeforeTheKey) {
  for (const long n : {0L, 1L, 5L, 100L}) {
    open_detected(with_frames(n));
    long passes = 0;
    while (!kbhit()) ++passes;
    // kbhit returns false exactly n times before the key arrives; with a limit of 0 the first call
    // already reports it.
    EXPECT_EQ(passes, n);
    EXPECT_EQ(getch(), 27);
    EXPECT_FALSE(kbhit()) << "the key comes once";
  }
}

TEST(FrameLimit, NoLimitWhenUnset) {
  open_detected();
  // ASSERT stops at the first failure, where EXPECT could report thousands.
  for (int i = 0; i < 10000; ++i) ASSERT_FALSE(kbhit());
}

}  // namespace
}  // namespace velmora::api_test
