#include "window_size.h"

#include <gtest/gtest.h>

#include "letterbox.h"

namespace velmora::backends::window {
namespace {

TEST(PictureShape, ModesAreShownAtTheShapeOfTheirMonitor) {
  struct Case {
    Size mode;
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

TEST(WindowSize, LargestWholeScaleWithinFourFifthsOfTheDesktop) {
  struct Case {
    Size shape;
    Size desktop;
    int scale;
    Size window;
  } cases[] = {
      {{640, 480}, {1280, 1024}, 0, {640, 480}},    // 2x would be 1280 wide
      {{640, 480}, {1920, 1080}, 0, {640, 480}},    // 2x is 960 tall > 864
      {{640, 480}, {2560, 1440}, 0, {1280, 960}},
      {{640, 480}, {3840, 2160}, 0, {1920, 1440}},
      {{640, 480}, {1600, 1200}, 0, {1280, 960}},   // exactly 80% fits
      {{640, 480}, {320, 240}, 0, {640, 480}},      // never below 1
      {{640, 480}, {0, 0}, 0, {640, 480}},          // desktop unknown
      {{720, 540}, {3840, 2160}, 0, {2160, 1620}},
      {{640, 480}, {1280, 1024}, 3, {1920, 1440}},  // VELMORA_SCALE as asked
      {{640, 350}, {3840, 2160}, 2, {1280, 700}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(window_size(c.shape, c.desktop, c.scale), c.window)
        << c.shape.width << "x" << c.shape.height << " on " << c.desktop.width << "x"
        << c.desktop.height << " scale " << c.scale;
}

TEST(Letterbox, PictureCentredAsLargeAsFitsWithItsShape) {
  struct Case {
    Size drawable;
    Size shape;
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
