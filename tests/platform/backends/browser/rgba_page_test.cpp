/*
 * Checks the conversion of palette frames into RGBA bytes and the rectangles that must be put on
 * the canvas again. Each test hands frames to take() and then calls update(), which returns what
 * differs from the state at the previous update, so the order of these calls decides each expected
 * result. The page is 4 by 2 pixels, small enough to write out by hand.
 */
#include "rgba_page.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace velmora::backends {
namespace {

using core::Rect;
using core::Rgb;

constexpr int width = 4;
constexpr int height = 2;
const std::vector<Rgb> two_colors{{0, 0, 0}, {255, 255, 255}};

// Pixels given in braces live only until the end of the calling statement, so the frame must not
// be kept beyond it.
Frame frame_of(const std::array<std::uint8_t, width * height>& pixels, const std::vector<Rgb>& palette) {
  return Frame{pixels, width, height, palette, 1.0};
}

// The bytes as r, g, b, a, pixel by pixel.
std::vector<std::uint8_t> bytes_of(const RgbaPage& page) {
  // Copies the bytes, so a later take() cannot change what a test compares.
  return {page.bytes(), page.bytes() + page.size()};
}

constexpr std::uint8_t on = 255;
constexpr std::uint8_t off = 0;

TEST(RgbaPage, TheFirstUpdateIsTheWholePageInRgba) {
  RgbaPage page;
  const std::array<std::uint8_t, 8> pixels{1, 0, 0, 0, 0, 0, 0, 1};
  page.take(frame_of(pixels, two_colors));
  // Colour 1 stands only at the first and last pixels, yet the first update must cover the black
  // ones too, with their alpha at 255.
  EXPECT_EQ(page.update(), (std::vector<Rect>{{0, 0, width, height}}));
  EXPECT_EQ(bytes_of(page), (std::vector<std::uint8_t>{on, on, on, on, off, off, off, on, off, off, off, on,
                                                       off, off, off, on, off, off, off, on, off, off, off, on,
                                                       off, off, off, on, on, on, on, on}));
}

// Frames taken between two updates never reach the canvas: the update
// covers only where the last one differs from what was put there.
TEST(RgbaPage, AnUpdateShowsOnlyTheLastFrameTakenAndWhatItChanged) {
  RgbaPage page;
  page.take(frame_of({0, 0, 0, 0, 0, 0, 0, 0}, two_colors));
  page.update();
  page.take(frame_of({0, 1, 0, 0, 0, 0, 0, 0}, two_colors));  // undone before the next update
  page.take(frame_of({0, 0, 0, 0, 0, 0, 0, 1}, two_colors));
  // Index 7 in rows of 4 is column 3 of row 1, so the rectangle is one pixel at 3, 1.
  EXPECT_EQ(page.update(), (std::vector<Rect>{{3, 1, 1, 1}}));
  const std::vector<std::uint8_t> bytes = bytes_of(page);
  // Bytes 4 to 7 are the second pixel, which must be black again.
  const std::vector<std::uint8_t> second(bytes.begin() + 4, bytes.begin() + 8);
  const std::vector<std::uint8_t> last(bytes.end() - 4, bytes.end());
  EXPECT_EQ(second, (std::vector<std::uint8_t>{off, off, off, on}));
  EXPECT_EQ(last, (std::vector<std::uint8_t>{on, on, on, on}));
}

TEST(RgbaPage, NothingToPutWhenNothingChanged) {
  RgbaPage page;
  EXPECT_TRUE(page.update().empty()) << "before any frame";
  const std::array<std::uint8_t, 8> pixels{1, 1, 0, 0, 0, 0, 1, 1};
  page.take(frame_of(pixels, two_colors));
  page.update();
  EXPECT_TRUE(page.update().empty()) << "no frame since";
  page.take(frame_of(pixels, two_colors));
  EXPECT_TRUE(page.update().empty()) << "a still frame";
}

// The same colour numbers stand for other colours: every pixel changes.
TEST(RgbaPage, ANewPaletteOrSizeIsTheWholePageAgain) {
  RgbaPage page;
  const std::array<std::uint8_t, 8> pixels{1, 1, 1, 1, 1, 1, 1, 1};
  page.take(frame_of(pixels, two_colors));
  page.update();
  const std::vector<Rgb> red{{0, 0, 0}, {255, 0, 0}};
  page.take(frame_of(pixels, red));
  EXPECT_EQ(page.update(), (std::vector<Rect>{{0, 0, width, height}}));
  EXPECT_EQ(std::vector<std::uint8_t>(page.bytes(), page.bytes() + 4), (std::vector<std::uint8_t>{on, off, off, on}));

  const std::array<std::uint8_t, 4> small{1, 1, 1, 1};
  // Two by two pixels of four bytes each make the 16 bytes expected below.
  page.take(Frame{small, 2, 2, red, 1.0});
  EXPECT_EQ(page.update(), (std::vector<Rect>{{0, 0, 2, 2}}));
  EXPECT_EQ(page.size(), 16u);
}

}  // namespace
}  // namespace velmora::backends
