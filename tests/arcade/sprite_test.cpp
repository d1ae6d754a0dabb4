/*
 * Tests the Sprite class: motion and edge behaviour, collision, and exactly when it draws or
 * erases. Most sprites here use a LoggingVisual, which notes each draw as its name, A and the
 * position, and each erase with V, so the log shows both the number and the order of drawing
 * calls. Motion cases run from a table through repeated Advance calls. The closing tests cover
 * destruction, a null image passed to Become, and sprites built without a display or an image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captured_output.h"
#include "kit_fixtures.h"
#include <sprites/sprite.h>

namespace {

using Log = std::vector<std::string>;

// Each test gets a new fixture and so starts with an empty log. The members outlive the sprites in
// the test body, whose destructors may still draw and log.
class SpriteTest : public ::testing::Test {
 protected:
  Display display{"plain", 640, 480};
  Log log;
};

TEST_F(SpriteTest, DefaultRangeIsTheWholeDisplay) {
  LoggingVisual image(20, &log, "img");
  Sprite sprite(&display, &image, 50, 60, 1, -2, 0, 0, -1, -1, Edge_Wrap, true);
  // A sprite built visible draws itself in the constructor, without a call to Show.
  EXPECT_EQ(log, (Log{"imgA 50,60"}));
  auto shown = capture_output([&] { sprite.Print("rock"); });
  EXPECT_EQ(shown.out,
            "rock\n"
            "Sprite: Image name = img\n"
            "        location = (50,60), velocity = (1,-2)\n"
            "        Range = (0,0) to (639,479)\n"
            "        Behavior at edge: Wrap around\n"
            "        Visible: Yes\n");
}

TEST_F(SpriteTest, PrintLabelsEveryEdgeBehaviour) {
  LoggingVisual image(1, &log);
  struct Case {
    Edge_Behavior edge;
    boolean visible;
    const char* last_lines;
  };
  // An edge value outside the known ones prints neither a label nor a line end, so the Visible
  // text follows on the same line.
  const Case cases[] = {
      {Edge_Bounce, 1, "        Behavior at edge: Bounce\n        Visible: Yes\n"},
      {Edge_Vanish, 0, "        Behavior at edge: Vanish\n        Visible: No\n"},
      {static_cast<Edge_Behavior>(7), 0, "        Behavior at edge:         Visible: No\n"},
  };
  for (const Case& c : cases) {
    Sprite sprite(&display, &image, 1, 2, 3, 4, 5, 6, 70, 80, c.edge, c.visible);
    auto shown = capture_output([&] { sprite.Print(nullptr); });
    EXPECT_EQ(shown.out, std::string("Sprite: Image name = \n"
                                     "        location = (1,2), velocity = (3,4)\n"
                                     "        Range = (5,6) to (70,80)\n") +
                             c.last_lines);
  }
}

// One sprite's start, the number of Advance calls and what must hold afterwards. The final fields
// are checked once, after the last step.
struct MotionCase {
  const char* name;
  Edge_Behavior edge;
  int radius;
  int x, y, vx, vy;
  int steps;
  std::vector<int> xs;  // x after each step
  int final_vx;
  int final_y;
  bool final_visible;
};

class SpriteMotion : public ::testing::TestWithParam<MotionCase> {};

// Wrapping looks at the centre and shifts it by the span of the range, 639 on x: from 0 a step of
// -1 gives -1, which becomes 638, and from 639 a step of 1 gives 640, which becomes 1. On y the
// span is 479, so 2 - 3 = -1 becomes 478. At x = 10 the image already reaches over the edge, but
// the centre does not, so it just moves to 9.
TEST_P(SpriteMotion, AdvanceAppliesTheEdgeBehaviour) {
  const MotionCase& c = GetParam();
  Display display("plain", 640, 480);
  Log log;
  LoggingVisual image(c.radius, &log);
  Sprite sprite(&display, &image, c.x, c.y, c.vx, c.vy, 0, 0, -1, -1, c.edge, true);
  std::vector<int> xs;
  for (int i = 0; i < c.steps; ++i) {
    sprite.Advance();
    xs.push_back(sprite.X());
  }
  EXPECT_EQ(xs, c.xs);
  EXPECT_EQ(sprite.Vx(), c.final_vx);
  EXPECT_EQ(sprite.Y(), c.final_y);
  auto shown = capture_output([&] { sprite.Print(nullptr); });
  EXPECT_NE(shown.out.find(c.final_visible ? "Visible: Yes\n" : "Visible: No\n"),
            std::string::npos);
}

// Bouncing and vanishing allow for the radius. With radius 20, moving from 21 by -2 would give 19,
// below 20, so the velocity turns first and the step leads to 23. On the right the bound is 639 -
// 20 = 619: 618 + 3 is too far, giving 615. A sprite starting at 5 is still outside after each
// step and so turns every time, swinging between 7 and 5. A vanishing sprite is hidden at 17 and
// goes on to 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteMotion,
    ::testing::Values(
        MotionCase{"at_rest_outside_the_range", Edge_Bounce, 20, -50, 900, 0, 0, 3,
                   {-50, -50, -50}, 0, 900, true},
        MotionCase{"bounce_turns_back_one_step", Edge_Bounce, 20, 21, 100, -2, 0, 1, {23}, 2,
                   100, true},
        MotionCase{"bounce_past_the_bound_alternates", Edge_Bounce, 20, 5, 100, -2, 0, 4,
                   {7, 5, 7, 5}, -2, 100, true},
        MotionCase{"bounce_at_the_right", Edge_Bounce, 20, 618, 100, 3, 0, 1, {615}, -3, 100,
                   true},
        MotionCase{"wrap_left_shifts_by_the_span", Edge_Wrap, 20, 0, 100, -1, 0, 1, {638}, -1,
                   100, true},
        MotionCase{"wrap_right", Edge_Wrap, 20, 639, 100, 1, 0, 1, {1}, 1, 100, true},
        MotionCase{"wrap_waits_for_the_centre", Edge_Wrap, 20, 10, 100, -1, 0, 1, {9}, -1, 100,
                   true},
        MotionCase{"wrap_on_y", Edge_Wrap, 5, 100, 2, 0, -3, 1, {100}, 0, 478, true},
        MotionCase{"vanish_keeps_moving_hidden", Edge_Vanish, 20, 25, 100, -4, 0, 3,
                   {21, 17, 13}, -4, 100, false},
        MotionCase{"other_edge_values_ignore_the_range", static_cast<Edge_Behavior>(3), 20, 2,
                   100, -5, 0, 2, {-3, -8}, -5, 100, true}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(SpriteTest, AdvanceErasesThenDrawsAtTheNewPlace) {
  LoggingVisual image(5, &log);
  Sprite sprite(&display, &image, 100, 100, 3, -4, 0, 0, -1, -1, Edge_Wrap, true);
  sprite.Advance();
  // The erase must come before the position changes, or the old image would stay on the display.
  EXPECT_EQ(log, (Log{"A 100,100", "V 100,100", "A 103,96"}));
}

TEST_F(SpriteTest, VanishingAtTheEdgeErasesOnceAndDrawsNoMore) {
  LoggingVisual image(20, &log);
  Sprite sprite(&display, &image, 22, 100, -4, 0, 0, 0, -1, -1, Edge_Vanish, true);
  sprite.Advance();
  sprite.Advance();
  // The first step would reach 18, less than the radius of 20, so the sprite is erased at 22 and
  // not drawn again. The second moves it on to 14 unseen.
  EXPECT_EQ(log, (Log{"A 22,100", "V 22,100"}));
  sprite.Show();  // shown wherever it got to, with no range test
  EXPECT_EQ(log.back(), "A 14,100");
}

struct TouchCase {
  int x1, y1, r1, x2, y2, r2;
  int touching;
};

TEST_F(SpriteTest, TouchingComparesTheCentreDistanceWithTheRadii) {
  // Two sprites touch when the distance between centres is at most the sum of the radii. 18 and 24
  // give 324 + 576 = 900, exactly 30 squared; 19 and 24 give 937, which is too far. For centres
  // 32768 apart on both axes the sum is 2147483648, one more than a signed 32-bit integer holds;
  // wrapped to a negative number it would pass for a touch.
  const TouchCase cases[] = {
      {100, 100, 20, 130, 100, 10, 1},  // 30 apart: exactly the sum
      {100, 100, 20, 131, 100, 10, 0},
      {100, 100, 20, 100, 70, 10, 1},
      {100, 100, 20, 118, 124, 10, 1},  // 18 and 24: distance exactly 30
      {100, 100, 20, 119, 124, 10, 0},
      {0, 0, 20, 639, 0, 10, 0},        // across a wrap edge: no
      // Centres 32768 apart on both axes: the squares fill 32 bits.
      {-16384, -16384, 20, 16384, 16384, 20, 0},
      {-16384, 0, 20, 16384, 0, 20, 0},
  };
  for (const TouchCase& c : cases) {
    LoggingVisual a(c.r1, &log), b(c.r2, &log);
    Sprite first(&display, &a, c.x1, c.y1, 0, 0, 0, 0, -1, -1, Edge_Wrap, false);
    Sprite second(&display, &b, c.x2, c.y2, 0, 0, 0, 0, -1, -1, Edge_Wrap, false);
    // Touching has to give the same answer from either side.
    EXPECT_EQ(first.Touching(&second), c.touching) << c.x2 << "," << c.y2;
    EXPECT_EQ(second.Touching(&first), c.touching) << c.x2 << "," << c.y2;
  }
}

TEST_F(SpriteTest, SpriteTouchesItself) {
  LoggingVisual image(0, &log);
  Sprite sprite(&display, &image, 5, 5, 0, 0, 0, 0, -1, -1, Edge_Wrap, false);
  // Even with radius 0 the distance of 0 equals the sum of the radii, and equality counts as
  // touching.
  EXPECT_EQ(sprite.Touching(&sprite), 1);
}

TEST_F(SpriteTest, HiddenSpriteMovesAndChangesWithoutDrawing) {
  LoggingVisual first(5, &log, "one"), second(7, &log, "two");
  Sprite sprite(&display, &first, 10, 10, 0, 0, 0, 0, -1, -1, Edge_Wrap, false);
  sprite.Goto(40, 50);
  sprite.Become(&second);
  // Both calls take effect without drawing; the later Show uses the new image at the new place.
  EXPECT_TRUE(log.empty());
  sprite.Show();
  EXPECT_EQ(log, (Log{"twoA 40,50"}));
}

TEST_F(SpriteTest, ShowAndHideDrawAndEraseOnce) {
  LoggingVisual image(5, &log);
  Sprite sprite(&display, &image, 10, 10, 0, 0, 0, 0, -1, -1, Edge_Wrap, false);
  sprite.Show();
  sprite.Show();
  sprite.Hide();
  sprite.Hide();
  // Repeating Show or Hide in the state already reached does nothing, so there is one draw and one
  // erase.
  EXPECT_EQ(log, (Log{"A 10,10", "V 10,10"}));
}

TEST_F(SpriteTest, VisibleSpriteRedrawsOnGotoAndBecome) {
  LoggingVisual first(5, &log, "one"), second(7, &log, "two");
  Sprite sprite(&display, &first, 10, 10, 0, 0, 0, 0, -1, -1, Edge_Wrap, true);
  sprite.Goto(20, 30);
  sprite.Become(&second);
  sprite.Direction(4, 5);
  // Each change erases the old image at the old place before drawing: Become removes one with its
  // own image, then draws two. Direction changes the velocity and draws nothing.
  EXPECT_EQ(log, (Log{"oneA 10,10", "oneV 10,10", "oneA 20,30", "oneV 20,30", "twoA 20,30"}));
  EXPECT_EQ(sprite.Vx(), 4);
  EXPECT_EQ(sprite.Vy(), 5);
}

TEST_F(SpriteTest, BecomeTakesTheNewRadius) {
  LoggingVisual small(5, &log), big(20, &log);
  Sprite mover(&display, &small, 100, 100, 0, 0, 0, 0, -1, -1, Edge_Wrap, false);
  Sprite other(&display, &small, 120, 100, 0, 0, 0, 0, -1, -1, Edge_Wrap, false);
  // The centres are 20 apart. Radii 5 and 5 reach 10, which is too short; after the change 20 and
  // 5 reach 25.
  EXPECT_EQ(mover.Touching(&other), 0);
  mover.Become(&big);
  EXPECT_EQ(mover.Touching(&other), 1);
}

TEST_F(SpriteTest, BecomeWithNullIsReportedAndChangesNothing) {
  LoggingVisual image(5, &log, "kept");
  Sprite sprite(&display, &image, 10, 10, 0, 0, 0, 0, -1, -1, Edge_Wrap, true);
  auto shown = capture_output([&] { sprite.Become(nullptr); });
  EXPECT_EQ(shown.err,
            "Sprite::Become()\n"
            "        Called with a NULL Visual\n");
  // The single draw comes from the constructor: the refused call neither erases nor redraws the
  // image.
  EXPECT_EQ(log, (Log{"keptA 10,10"}));
}

TEST_F(SpriteTest, DestroyingAVisibleSpriteErasesIt) {
  LoggingVisual image(5, &log);
  { Sprite sprite(&display, &image, 10, 10, 0, 0, 0, 0, -1, -1, Edge_Wrap, true); }
  { Sprite hidden(&display, &image, 20, 20, 0, 0, 0, 0, -1, -1, Edge_Wrap, false); }
  // Both blocks have ended, so the destructors have run: the visible sprite erased itself, the
  // hidden one logged nothing.
  EXPECT_EQ(log, (Log{"A 10,10", "V 10,10"}));
}

// Built without a display or an image: reported, then hidden and inert.
TEST_F(SpriteTest, SpriteWithoutDisplayOrImageIsInert) {
  LoggingVisual image(5, &log, "img");
  LoggingVisual other_image(5, &log, "other");
  Sprite partner(&display, &other_image, 10, 10, 0, 0, 0, 0, -1, -1, Edge_Wrap, false);
  struct Case {
    Display* display;
    Visual* image;
    const char* report;
  };
  // The display is tested before the image, so with both missing the display alone is reported.
  const Case cases[] = {
      {nullptr, &image, "Sprite::Sprite()\n        Called with NULL display pointer\n"},
      {&display, nullptr, "Sprite::Sprite()\n        Called with NULL visual pointer\n"},
      {nullptr, nullptr, "Sprite::Sprite()\n        Called with NULL display pointer\n"},
  };
  for (const Case& c : cases) {
    // The sprite lives inside the captured call, so the checks below cover its constructor, each
    // operation and its destructor.
    auto shown = capture_output([&] {
      Sprite inert(c.display, c.image, 10, 10, 1, 1, 0, 0, -1, -1, Edge_Wrap, true);
      inert.Show();
      inert.Advance();
      inert.Goto(30, 30);
      // Supplying a valid image later does not bring the sprite to life; the Show that follows
      // must still draw nothing.
      inert.Become(&image);
      inert.Hide();
      inert.Show();
      EXPECT_EQ(inert.Touching(&partner), 0);
      EXPECT_EQ(partner.Touching(&inert), 0);
    });
    EXPECT_EQ(shown.err, c.report);
    EXPECT_TRUE(log.empty());
  }
}

}  // namespace
