/*
 * Checks the headless backend, whose simulated clock jumps to the end of a wait, so that timing
 * can be tested exactly and without delay. Keys and a close are scheduled with press_at and
 * close_at; polls and waits then move the keys that are due into the given sink, while a close is
 * told by the result of a poll. The remaining tests cover the surface's state, the copy of a shown
 * page and the lookup of backends by name.
 */
#include "velmora/backends/headless.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::backends {
namespace {

// Keeps only the ascii half, in order of arrival. The list is not emptied between calls, so later
// expectations include the earlier keys.
struct Keys final : KeySink {
  void key(core::Key key) override { codes.push_back(key.ascii); }
  std::vector<int> codes;
};

TEST(HeadlessClock, StartsAtZeroAndAWaitJumpsStraightToItsEnd) {
  HeadlessBackend backend;
  Keys keys;
  EXPECT_EQ(backend.now(), 0.0);
  backend.wait_until(2.5, keys);
  EXPECT_EQ(backend.clock_ns(), 2'500'000'000);
  backend.wait_until(1.0, keys);
  EXPECT_EQ(backend.clock_ns(), 2'500'000'000) << "the clock never goes back";
}

TEST(HeadlessClock, ManySixtiethsAddUpWithoutDrift) {
  HeadlessBackend backend;
  Keys keys;
  // A sixtieth of a second is 16,666,666.67 ns. Losing the fraction on each of the 3600 frames
  // would add up to 2,400 ns, still inside the 10,000 ns allowed around 60 s.
  for (int frame = 1; frame <= 3600; ++frame) backend.wait_until(backend.now() + 1.0 / 60, keys);
  EXPECT_NEAR(static_cast<double>(backend.clock_ns()), 60e9, 1e4);
}

TEST(HeadlessKeys, OnlyScheduledKeysComeAndEachOnceItsTimeIsReached) {
  HeadlessBackend backend;
  Keys keys;
  EXPECT_FALSE(backend.keys_can_arrive());
  // Scheduled out of order on purpose: 'a' at 0.1 must overtake 'b', while 'b' and 'c' share 0.2
  // and must keep the order of these calls.
  backend.press_at(0.2, {'b', 0});
  backend.press_at(0.1, {'a', 0});
  backend.press_at(0.2, {'c', 0});
  EXPECT_TRUE(backend.keys_can_arrive());
  EXPECT_EQ(backend.poll(keys), PollStatus::ok);
  EXPECT_TRUE(keys.codes.empty());
  // The wait ends exactly at the time of 'a', so a key is due when its time is reached, not only
  // once it has passed.
  backend.wait_until(0.1, keys);
  EXPECT_EQ(keys.codes, (std::vector<int>{'a'}));
  backend.wait_until(1.0, keys);
  EXPECT_EQ(keys.codes, (std::vector<int>{'a', 'b', 'c'})) << "equal times keep their order";
  EXPECT_FALSE(backend.keys_can_arrive());
  backend.poll(keys);
  EXPECT_EQ(keys.codes.size(), 3u);
}

TEST(HeadlessKeys, AKeyScheduledInThePastComesAtTheNextPoll) {
  HeadlessBackend backend;
  Keys keys;
  backend.wait_until(5, keys);
  backend.press_at(1, {'z', 0});
  backend.poll(keys);
  EXPECT_EQ(keys.codes, (std::vector<int>{'z'}));
}

TEST(HeadlessClose, IsToldByOnePollEvenWhenItHappensDuringAWait) {
  HeadlessBackend backend;
  Keys keys;
  backend.close_at(0.5);
  EXPECT_EQ(backend.poll(keys), PollStatus::ok);
  // The close falls inside this wait and has to be remembered until the next poll, which tells it
  // once; the poll after that gives ok again.
  backend.wait_until(1, keys);
  EXPECT_EQ(backend.poll(keys), PollStatus::closed);
  EXPECT_EQ(backend.poll(keys), PollStatus::ok);
}

TEST(HeadlessSurface, OpensHidesAndClosesAndKeepsTheRequest) {
  HeadlessBackend backend;
  EXPECT_FALSE(backend.surface_shown());
  SurfaceRequest request{640, 350, 1.37, "tumble - Velmora", "tumble"};
  EXPECT_EQ(backend.open(request), OpenStatus::ok);
  EXPECT_TRUE(backend.surface_shown());
  EXPECT_EQ(backend.request().title, "tumble - Velmora");
  EXPECT_EQ(backend.request().height, 350);
  backend.hide();
  EXPECT_FALSE(backend.surface_shown());
  backend.open(request);
  EXPECT_TRUE(backend.surface_shown());
  backend.close();
  EXPECT_FALSE(backend.surface_shown());
}

TEST(HeadlessSurface, CopiesTheShownPageOnlyWhenAsked) {
  HeadlessBackend backend;
  std::vector<std::uint8_t> page{1, 2, 3, 4, 5, 6};
  const Frame frame{page, 3, 2, {}, 1.0};
  backend.present(frame);
  // Without a request to keep copies, presenting leaves nothing to read back.
  EXPECT_TRUE(backend.shown_pixels().empty());
  backend.set_shown_copy(HeadlessBackend::ShownCopy::keep);
  backend.present(frame);
  page[0] = 9;  // drawing after the frame does not change what was shown
  const auto shown = backend.shown_pixels();
  EXPECT_EQ(std::vector<std::uint8_t>(shown.begin(), shown.end()),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(Registry, ListsHeadlessFirstAndCreatesBackendsByName) {
  ASSERT_FALSE(registered().empty());
  EXPECT_STREQ(registered()[0].name, "headless");
  // The cast gives null both for a failed create and for a backend of another type, so one check
  // covers both.
  EXPECT_NE(dynamic_cast<HeadlessBackend*>(create("headless").get()), nullptr);
  EXPECT_EQ(create("Headless"), nullptr);
  EXPECT_EQ(create(""), nullptr);
}

}  // namespace
}  // namespace velmora::backends
