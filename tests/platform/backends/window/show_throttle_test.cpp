/*
 * Feeds the throttle made-up times in seconds, so the results do not depend on a real clock. A
 * frame is offered through due(), and only one that passes is reported back through shown(), which
 * sets the point the next offers are measured from.
 */
#include "show_throttle.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::backends::window {
namespace {

// Offers a frame at each time and returns the times that were shown.
std::vector<double> shown_times(ShowThrottle& throttle, const std::vector<double>& offered) {
  std::vector<double> shown;
  for (double t : offered) {
    if (!throttle.due(t)) continue;
    throttle.shown(t);
    shown.push_back(t);
  }
  return shown;
}

TEST(ShowThrottle, AnUnpacedRunIsShownAtTheRefreshRate) {
  ShowThrottle throttle(1.0 / 60);
  std::vector<double> offered;
  for (int i = 0; i < 100000; ++i) offered.push_back(i * 0.00001);  // a frame every 10 us, 1 s
  std::vector<double> shown = shown_times(throttle, offered);
  EXPECT_GE(shown.size(), 59u);
  EXPECT_LE(shown.size(), 61u);
  // Starts at 2, leaving the first gap unchecked. The tolerance is two 10 us steps, since a frame
  // can only be shown at an offered time.
  for (std::size_t i = 2; i < shown.size(); ++i)
    EXPECT_NEAR(shown[i] - shown[i - 1], 1.0 / 60, 0.00002) << i;
}

TEST(ShowThrottle, APacedRunWithJitterShowsEveryFrame) {
  ShowThrottle throttle(1.0 / 60);
  std::vector<double> offered;
  const double jitter[] = {0.0, 0.0008, -0.0006, 0.0003, -0.0009, 0.0005};
  // The tightest gap is from +0.0008 to -0.0006, 1.4 ms short of 16.67 ms, and that frame must
  // still pass.
  for (int i = 0; i < 600; ++i) offered.push_back(1 + i / 60.0 + jitter[i % 6]);
  EXPECT_EQ(shown_times(throttle, offered).size(), offered.size());
}

TEST(ShowThrottle, FramesFasterThanTheDisplayAreSkipped) {
  ShowThrottle throttle(1.0 / 60);
  std::vector<double> offered;
  for (int i = 0; i < 240; ++i) offered.push_back(i / 120.0);
  std::vector<double> shown = shown_times(throttle, offered);
  EXPECT_EQ(shown.size(), 120u);
}

TEST(ShowThrottle, AFrameAfterAPauseIsShownAtOnceAndStartsANewPhase) {
  ShowThrottle throttle(1.0 / 60);
  throttle.shown(0);
  EXPECT_FALSE(throttle.due(0.010));
  EXPECT_TRUE(throttle.due(5.0));
  throttle.shown(5.0);
  EXPECT_FALSE(throttle.due(5.010));
  EXPECT_TRUE(throttle.due(5.0 + 1.0 / 60));
  // 5 + 0.016667 - 0.003 = 5.013667, which lies between the refused 5.010 and the accepted
  // 5.016667.
  EXPECT_NEAR(throttle.next(), 5.0 + 1.0 / 60 - 0.003, 1e-9);
}

}  // namespace
}  // namespace velmora::backends::window
