/*
 * Checks the start-up steps against a simulated display: registering the graphics drivers, opening
 * the detected one and showing the title screen. The tests begin each case with testing::reset and
 * then call RegisterDrivers, OpenGraphics and ShowTitleScreen in that order, stopping at the step
 * under test. Results come back through captured stdout, the GraphDriver and GraphMode globals,
 * and the testing queries for pixels, frames, clock and keys.
 */
#include <common/startup.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmora/graphics.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/testing.h"

namespace {

namespace testing = velmora::testing;

testing::Options on_adapter(const char* adapter) {
  testing::Options options;
  options.adapter = adapter;
  return options;
}

// Opens the driver's mode 0 by hand: grOk when RegisterDrivers registered it.
int open_result(int driver) {
  int d = driver, mode = 0;
  initgraph(&d, &mode, "");
  // Read before closegraph, so that the result is that of initgraph and not of the close.
  const int result = graphresult();
  closegraph();
  return result;
}

struct Refusal {
  int driver;
  const char* line;
};

TEST(RegisterDrivers, ARefusedDriverWritesExactlyItsLineAndTheOthersAreRegistered) {
  const Refusal cases[] = {
      {CGA, "Error registering CGA driver\n"},
      {VGA, "Error registering EGA/VGA driver\n"},
      {HERCMONO, "Error registering Herc driver\n"},
      {ATT400, "Error registering At&t driver\n"},
      {PC3270, "Error registering PC 3270 driver\n"},
  };
  const int five[] = {CGA, VGA, HERCMONO, ATT400, PC3270};
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.line);
    // Comes before refuse_registration in each pass, so that refusals do not add up: the second
    // case expects the VGA line alone, without the CGA one.
    testing::reset();
    testing::refuse_registration(c.driver);
    ::testing::internal::CaptureStdout();
    RegisterDrivers();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    for (const int driver : five) {
      EXPECT_EQ(open_result(driver), driver == c.driver ? grFileNotFound : grOk) << driver;
    }
    // A control: no case refuses this driver, so its failure shows that grOk above comes from
    // registration and not from opening working for anything.
    EXPECT_EQ(open_result(IBM8514), grFileNotFound) << "IBM8514 is not registered";
  }
}

TEST(RegisterDrivers, WritesNothingWhenAllSucceed) {
  testing::reset();
  ::testing::internal::CaptureStdout();
  RegisterDrivers();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(OpenGraphics, DetectsAndWritesTheDriverAndModeBack) {
  const std::pair<const char*, std::pair<int, int>> cases[] = {
      {"vga", {VGA, 2}}, {"ega", {EGA, 1}}, {"herc", {HERCMONO, 0}}, {"cga", {CGA, 4}}};
  for (const auto& [adapter, expected] : cases) {
    testing::reset(on_adapter(adapter));
    RegisterDrivers();
    // 77 is none of the expected values, so a variable that OpenGraphics leaves alone fails its
    // check.
    GraphDriver = 77;
    GraphMode = 77;
    OpenGraphics();
    EXPECT_EQ(GraphDriver, expected.first) << adapter;
    EXPECT_EQ(GraphMode, expected.second) << adapter;
    EXPECT_EQ(graphresult(), grOk);
  }
}

// The smallest box holding every lit pixel of the shown frame inside a region.
struct Box {
  // Starts inside out, so the first pixel sets all four sides; a region without lit pixels keeps
  // right at -1 and equals no expected box.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  friend bool operator==(const Box&, const Box&) = default;
};

struct Ink {
  Box title, credit;
  int lit = 0, lit_in_boxes = 0, other_colors = 0;
};

// Sorts the lit pixels into the title's and the credit's text rows.
Ink ink_of(const std::vector<std::uint8_t>& pixels, int width, int title_y, int credit_y) {
  Ink ink;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == 0) continue;
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    ++ink.lit;
    if (pixels[i] != 15) ++ink.other_colors;
    Box* box = nullptr;
    // Eight rows, matching one text cell: a title_y of 239 takes rows 235 to 242. Columns are not
    // limited, so a stray pixel in these rows widens the box instead of being counted outside it.
    if (y >= title_y - 4 && y <= title_y + 3) box = &ink.title;
    if (y >= credit_y - 4 && y <= credit_y + 3) box = &ink.credit;
    if (box == nullptr) continue;
    ++ink.lit_in_boxes;
    box->left = std::min(box->left, x);
    box->right = std::max(box->right, x);
    box->top = std::min(box->top, y);
    box->bottom = std::max(box->bottom, y);
  }
  return ink;
}

struct Title {
  const char* adapter;
  int width, height;
  Box title, credit;
};

// Each text is centred on its point: 8-pixel cells, 4 rows above the point
// and 3 below. "V" and "b" start in their cell's first column, "a" and "y"
// end in its seventh, and only the "y" reaches the cell's last row.
TEST(ShowTitleScreen, CentresTitleAndCreditOnTheHalvedMaximaInTheDefaultColor) {
  const Title cases[] = {
      {"vga", 640, 480, {291, 235, 345, 241}, {279, 255, 357, 262}},
      {"ega", 640, 350, {291, 170, 345, 176}, {279, 190, 357, 197}},
  };
  for (const Title& c : cases) {
    SCOPED_TRACE(c.adapter);
    testing::reset(on_adapter(c.adapter));
    RegisterDrivers();
    OpenGraphics();
    ShowTitleScreen();
    // The expected top row plus 4 gives back the centre row: for vga 235 + 4 = 239, which is 479 /
    // 2, and the credit's 255 + 4 = 259 lies 20 rows lower.
    const Ink ink = ink_of(testing::shown_pixels(), c.width, c.title.top + 4, c.credit.top + 4);
    EXPECT_EQ(ink.title, c.title);
    EXPECT_EQ(ink.credit, c.credit);
    EXPECT_EQ(ink.lit, ink.lit_in_boxes) << "nothing else is drawn";
    EXPECT_EQ(ink.other_colors, 0);
    const auto page = testing::page_pixels(0);
    EXPECT_EQ(std::count(page.begin(), page.end(), 0), c.width * c.height) << "cleared after";
  }
}

TEST(ShowTitleScreen, TakesOneFrameAnd2500MillisecondsThatAKeyDoesNotShorten) {
  testing::reset();
  RegisterDrivers();
  OpenGraphics();
  // Falls inside the 2500 ms wait, so a wait that ended on a key would stop the clock short of
  // 2500.
  testing::press_key_at(1200, 'k');
  ShowTitleScreen();
  EXPECT_EQ(testing::frames_shown(), 1);
  EXPECT_EQ(testing::clock_ms(), 2500);
  EXPECT_EQ(testing::keys_waiting(), 1) << "the key waits for the animation loop";
}

TEST(ShowTitleScreen, IsFrameZeroOfARecording) {
  velmora::test_support::TempDir dir;
  testing::Options options;
  options.record = dir.file("frame-%d.png");
  testing::reset(options);
  RegisterDrivers();
  OpenGraphics();
  ShowTitleScreen();
  // Ends the recording before its file is read back.
  testing::finish_run();
  std::string error;
  const auto frame = velmora::test_support::read_png(dir.file("frame-0.png"), &error);
  ASSERT_TRUE(frame.has_value()) << error;
  EXPECT_EQ(frame->width, 640);
  EXPECT_EQ(frame->height, 480);
  EXPECT_EQ(frame->at(291, 235), (velmora::test_support::RgbPixel{255, 255, 255})) << "top of the V";
  EXPECT_EQ(frame->at(0, 0), (velmora::test_support::RgbPixel{0, 0, 0}));
  EXPECT_FALSE(std::filesystem::exists(dir.file("frame-1.png")));
}

}  // namespace
