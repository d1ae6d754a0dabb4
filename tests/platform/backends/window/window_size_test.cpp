/*
 * Checks three calculations with tables of cases: the shape a mode is shown at, the size and place
 * of the first window, and the rectangle the picture takes inside a drawable. Each test walks its
 * own table in one loop and shares nothing with the others. A failure prints the inputs of its
 * case, so a new case needs only a new row.
 */
#include "window_size.h"

#include <gtest/gtest.h>

#include <string>

#include "letterbox.h"

namespace velmora::backends::window {
namespace {

TEST(PictureShape, ModesAreShownAtTheShapeOfTheirMonitor) {
  struct Case {
    Size mode;
    // Height of a pixel over its width. Aspect::monitor keeps the width and stretches the rows by
    // it: 200 rows at 2.4 make 480. Aspect::square leaves the mode's size alone.
    double pixel_aspect;
    Aspect aspect;
    Size shape;
  } cases[] = {
      {{640, 350}, 0.75 * 640 / 350, Aspect::monitor, {640, 480}},
      {{640, 200}, 2.4, Aspect::monitor, {640, 480}},
      {{720, 348}, 0.75 * 720 / 348, Aspect::monitor, {720, 540}},
      {{640, 480}, 1.0, Aspect::monitor, {640, 480}},
      {{1024, 768}, 1.0, Aspect::monitor, {1024, 768}},
      {{640, 350}, 0.75 * 640 / 350, Aspect::square, {640, 350}},
      {{640, 200}, 2.4, Aspect::square, {640, 200}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(picture_shape(c.mode, c.pixel_aspect, c.aspect), c.shape)
        << c.mode.width << "x" << c.mode.height;
}

TEST(FirstWindow, LargestOfItsShapeWithinFourFifthsCentredOrTheScaleAskedFor) {
  struct Case {
    Size shape;
    // The area's own origin is added after centring: on the second monitor x is 1920 + (1280 -
    // 1024) / 2 = 2048. An area of zero size sets no limit and puts the window at 0, 0.
    Area usable;
    // 0 asks for the largest size within four fifths: 1024x768 allows 819.2x614.4, cut to 819x614,
    // and x is (1024 - 819) / 2 = 102. Other values are whole multiples of the shape, which may
    // use the full area.
    int scale;
    Size size;
    int x, y;
    bool reduced;
    // The whole scale used instead when the one asked for does not fit, or 0 when not even 1x does
    // and the window is shrunk to the area.
    int reduced_to;
  } cases[] = {
      {{640, 480}, {0, 0, 1024, 768}, 0, {819, 614}, 102, 77, false, 0},
      {{640, 480}, {0, 0, 1280, 1024}, 0, {1024, 768}, 128, 128, false, 0},
      {{640, 480}, {0, 0, 1920, 1080}, 0, {1152, 864}, 384, 108, false, 0},  // exactly 80% tall
      {{640, 480}, {0, 0, 3840, 2160}, 0, {2304, 1728}, 768, 216, false, 0},
      {{640, 350}, {0, 0, 1024, 768}, 0, {819, 448}, 102, 160, false, 0},    // square pixels
      {{640, 350}, {0, 0, 1920, 1080}, 0, {1536, 840}, 192, 120, false, 0},
      {{640, 350}, {0, 0, 3840, 2160}, 0, {3072, 1680}, 384, 240, false, 0},
      {{640, 480}, {0, 32, 1920, 1048}, 0, {1117, 838}, 401, 137, false, 0},  // below a panel
      {{640, 480}, {1920, 0, 1280, 1024}, 0, {1024, 768}, 2048, 128, false, 0},  // a second monitor
      {{640, 480}, {0, 0, 320, 240}, 0, {256, 192}, 32, 24, false, 0},        // smaller than 1x
      {{640, 480}, {0, 0, 0, 0}, 0, {640, 480}, 0, 0, false, 0},              // area unknown
      {{640, 480}, {0, 0, 1920, 1080}, 2, {1280, 960}, 320, 60, false, 0},    // VELMORA_SCALE as asked
      {{640, 480}, {0, 0, 640, 480}, 1, {640, 480}, 0, 0, false, 0},          // fits exactly
      {{640, 480}, {0, 0, 1920, 1080}, 3, {1280, 960}, 320, 60, true, 2},     // 1440 tall: reduced
      {{1024, 768}, {0, 0, 1920, 1080}, 16, {1024, 768}, 448, 156, true, 1},
      {{1024, 768}, {0, 0, 800, 600}, 2, {800, 600}, 0, 0, true, 0},          // not even 1x fits
      {{640, 480}, {0, 0, 0, 0}, 3, {1920, 1440}, 0, 0, false, 0},            // area unknown
  };
  for (const Case& c : cases) {
    FirstWindow window = first_window(c.shape, c.usable, c.scale);
    std::string what = std::to_string(c.shape.width) + "x" + std::to_string(c.shape.height) + " on " +
                       std::to_string(c.usable.width) + "x" + std::to_string(c.usable.height) +
                       " scale " + std::to_string(c.scale);
    EXPECT_EQ(window.size, c.size) << what << ": " << window.size.width << "x" << window.size.height;
    EXPECT_EQ(window.x, c.x) << what;
    EXPECT_EQ(window.y, c.y) << what;
    EXPECT_EQ(window.reduced, c.reduced) << what;
    EXPECT_EQ(window.reduced_to, c.reduced_to) << what;
  }
}

TEST(Letterbox, PictureCentredAsLargeAsFitsWithItsShape) {
  struct Case {
    Size drawable;
    Size shape;
    // Spare room is halved and rounded down: 100 - 67 leaves 33 rows, so the picture starts at 16.
    // With 641 columns the odd one stays on the right. A zero drawable or shape must give an empty
    // rectangle.
    Rect picture;
  } cases[] = {
      {{640, 480}, {640, 480}, {0, 0, 640, 480}},
      {{1000, 480}, {640, 480}, {180, 0, 640, 480}},
      {{640, 600}, {640, 480}, {0, 60, 640, 480}},
      {{1280, 1024}, {640, 480}, {0, 32, 1280, 960}},
      {{1920, 1080}, {640, 480}, {240, 0, 1440, 1080}},
      {{641, 480}, {640, 480}, {0, 0, 640, 480}},
      {{100, 100}, {3, 2}, {0, 16, 100, 67}},  // 66.7 rounds to 67
      {{0, 0}, {640, 480}, {0, 0, 0, 0}},
      {{640, 480}, {0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(letterbox(c.drawable, c.shape), c.picture)
        << c.drawable.width << "x" << c.drawable.height;
}

}  // namespace
}  // namespace velmora::backends::window
