/*
 * Opens graphics under simulated adapters and checks that the drawing calls, settings, pages and
 * error codes behave as a program expects. Tests begin with testing::reset, directly or through
 * open_detected, because the platform is one shared state in the process; then drivers are
 * registered, and only then is initgraph called. From there a test calls the public functions and
 * looks at the outcome through graphresult or the testing accessors. Reading graphresult also
 * clears it, so each expected error is read straight after the call that causes it. What the user
 * would see changes only when a frame is shown, which is why kbhit comes before the checks of
 * shown pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "open_graphics.h"
#include "velmora/runtime.h"

namespace velmora::api_test {
namespace {

// One adapter and the state expected after detection. Width, height and pages are counts, so the
// last valid column, row and page are each one less.
struct Detected {
  const char* adapter;
  int driver, mode, width, height, max_color, pages;
  int centre_x, centre_y;  // where the title screen centres its title
};

// Resolution wins over colours: cga opens at 640 by 200 with colours 0 and 1, although its mode 1
// has four colours at 320 by 200.
constexpr Detected detected[] = {
    {"cga", CGA, 4, 640, 200, 1, 1, 319, 99},
    {"ega", EGA, 1, 640, 350, 15, 2, 319, 174},
    {"ibm8514", IBM8514, 1, 1024, 768, 255, 1, 511, 383},
    {"herc", HERCMONO, 0, 720, 348, 1, 2, 359, 173},
    {"att", ATT400, 5, 640, 400, 1, 1, 319, 199},
    {"vga", VGA, 2, 640, 480, 15, 1, 319, 239},
    {"pc3270", PC3270, 0, 720, 350, 1, 1, 359, 174},
};

TEST(Detection, OpensTheHighestResolutionModeOfTheAdapter) {
  for (const Detected& d : detected) {
    SCOPED_TRACE(d.adapter);
    // The reset has to come before the registration, because it starts a fresh platform for each
    // adapter.
    testing::reset(with_adapter(d.adapter));
    register_all_drivers();
    // DETECT asks initgraph to choose. Both variables are outputs as well, so for cga the mode
    // goes in as 0 and comes back as 4.
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(driver, d.driver);
    EXPECT_EQ(mode, d.mode);
    EXPECT_EQ(getgraphmode(), d.mode);
    EXPECT_EQ(getmaxx(), d.width - 1);
    EXPECT_EQ(getmaxy(), d.height - 1);
    EXPECT_EQ(getmaxcolor(), d.max_color);
    // The centre comes from the last coordinate with integer division: for herc 719 / 2 is 359 and
    // 347 / 2 is 173, not 360 and 174.
    EXPECT_EQ(getmaxx() / 2, d.centre_x);
    EXPECT_EQ(getmaxy() / 2, d.centre_y);
    // The last page exists; the one after it does not.
    setactivepage(d.pages - 1);
    EXPECT_EQ(graphresult(), grOk);
    setactivepage(d.pages);
    EXPECT_EQ(graphresult(), grError);
    // The refused call leaves the last valid page active; it neither clamps nor goes back to page
    // 0.
    EXPECT_EQ(testing::active_page(), d.pages - 1);
  }
}

TEST(Detection, SixteenBitVariablesAreWrittenBackToo) {
  testing::reset(with_adapter("ega"));
  register_all_drivers();
  // A pointer to std::int16_t does not convert to int*, so initgraph has to accept this type
  // itself and store results that fit it.
  std::int16_t driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, EGA);
  EXPECT_EQ(mode, 1);
}

TEST(Detection, AfterOpeningPageZeroIsClearDrawnOnAndShownWithDefaultSettings) {
  open_detected();
  EXPECT_EQ(testing::active_page(), 0);
  EXPECT_EQ(testing::visual_page(), 0);
  // Pixels are stored row by row, one element each, so this mode has 640 * 480 = 307200 of them.
  const auto page = testing::page_pixels(0);
  EXPECT_EQ(page.size(), 640u * 480u);
  EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](auto p) { return p == 0; }));
  // The drawing and fill colours start at the highest colour of the mode, which is 15 here.
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(testing::line_settings().style, SOLID_LINE);
  EXPECT_EQ(testing::line_settings().thickness, 1);
  EXPECT_EQ(testing::fill_settings().pattern, SOLID_FILL);
  EXPECT_EQ(testing::fill_settings().color, 15);
  EXPECT_TRUE(testing::surface_shown());
}

TEST(Detection, TheSurfaceIsTitledWithTheProgram) {
  open_detected(with_program("globe"));
  EXPECT_EQ(testing::surface_title(), "globe - Velmora");
}

TEST(Opening, FailsWithoutTheDriverOrTheAdapter) {
  // Two separate causes of failure: the adapter is found but its driver is not registered, or
  // every driver is registered but there is no adapter.
  struct Case {
    const char* adapter;
    bool register_drivers;
    int expected;
  } cases[] = {
      {"vga", false, grFileNotFound},
      {"ibm8514", false, grFileNotFound},
      {"none", true, grNotDetected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adapter);
    testing::reset(with_adapter(c.adapter));
    if (c.register_drivers) register_all_drivers();
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), c.expected);
    EXPECT_EQ(graphresult(), grOk) << "reading the result resets it";
    // The error code replaces DETECT in the caller's variable, so a program that tries again must
    // set the variable to DETECT first.
    EXPECT_EQ(driver, c.expected);
    EXPECT_FALSE(testing::graphics_open());
    EXPECT_FALSE(testing::surface_shown());
  }
}

TEST(Opening, OnlyTheDriverOfTheAdapterIsNeeded) {
  testing::reset(with_adapter("herc"));
  // One registration is enough, since detection needs only the driver that fits the adapter it
  // finds.
  registerbgidriver(&Herc_driver);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(driver, HERCMONO);
}

TEST(Opening, AGivenDriverOpensTheGivenMode) {
  // The sizes in the failing rows are never read. Modes 3 and -1 lie just outside the VGA modes 0
  // to 2, and the last two rows give driver numbers that are refused even with every driver
  // registered.
  struct Case {
    int driver, mode;
    int expected, width, height;
  } cases[] = {
      {EGA, 0, grOk, 640, 200},
      {VGA, 1, grOk, 640, 350},
      {CGA, 0, grOk, 320, 200},
      {VGA, 3, grInvalidMode, 0, 0},
      {VGA, -1, grInvalidMode, 0, 0},
      {2, 0, grInvalidDriver, 0, 0},
      {11, 0, grInvalidDriver, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.driver) + "/" + std::to_string(c.mode));
    // The adapter stays at its default in all rows, so EGA, VGA and CGA modes all open on the same
    // one.
    testing::reset();
    register_all_drivers();
    // Each row works on copies, because initgraph writes to both variables and the original values
    // are still needed for the comparison.
    int driver = c.driver, mode = c.mode;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), c.expected);
    if (c.expected != grOk) {
      EXPECT_FALSE(testing::graphics_open());
      continue;
    }
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(getmaxx(), c.width - 1);
    EXPECT_EQ(getmaxy(), c.height - 1);
  }
}

TEST(Registration, ReturnsTheDriverNumberOfEachBuiltInImage) {
  testing::reset();
  EXPECT_EQ(registerbgidriver(&CGA_driver), CGA);
  // One image covers EGA and VGA, but the call can return only one number, and that is VGA.
  EXPECT_EQ(registerbgidriver(&EGAVGA_driver), VGA);
  EXPECT_EQ(registerbgidriver(&IBM8514_driver), IBM8514);
  EXPECT_EQ(registerbgidriver(&Herc_driver), HERCMONO);
  EXPECT_EQ(registerbgidriver(&ATT_driver), ATT400);
  EXPECT_EQ(registerbgidriver(&PC3270_driver), PC3270);
}

TEST(Registration, AnythingButABuiltInImageIsAnInvalidDriver) {
  testing::reset();
  const int not_a_driver[4] = {1, 3, 9, 0};
  // Refusals come back as the return value, which is below zero, while driver numbers are not;
  // register_all_drivers relies on that difference.
  EXPECT_EQ(registerbgidriver(not_a_driver), grInvalidDriver);
  EXPECT_EQ(registerbgidriver(nullptr), grInvalidDriver);
  // One byte into a real image is not the image.
  EXPECT_EQ(registerbgidriver(reinterpret_cast<const char*>(&CGA_driver) + 1), grInvalidDriver);
  // The refusal is also kept for graphresult, so a caller that ignores the return value can still
  // find it.
  EXPECT_EQ(graphresult(), grInvalidDriver);
}

TEST(Registration, ARefusalFailsTheNextRegistrationOnlyAndLeavesTheDriverUnusable) {
  testing::reset();
  testing::refuse_registration(EGA);  // the EGAVGA image serves both
  // Refusing EGA refuses the whole shared image, though a successful call would have returned VGA.
  EXPECT_EQ(registerbgidriver(&EGAVGA_driver), grInvalidDriver);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grFileNotFound);
  // The refusal was used up by the first attempt, so the same image is now accepted without a
  // reset.
  EXPECT_EQ(registerbgidriver(&EGAVGA_driver), VGA);
  // The failed initgraph has overwritten the variable with its error code, so detection must be
  // asked for again.
  driver = DETECT;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
}

TEST(ErrorMessages, EveryCodeHasAShortText) {
  testing::reset();
  // The last row is a number outside the known codes; it must give a fallback text rather than a
  // null pointer.
  const std::pair<int, const char*> cases[] = {
      {grOk, "No error"},
      {grNoInitGraph, "Graphics not initialised (call initgraph first)"},
      {grNotDetected, "Graphics hardware not detected"},
      {grFileNotFound, "Graphics driver not registered"},
      {grInvalidDriver, "Invalid graphics driver"},
      {grInvalidMode, "Invalid graphics mode for the selected driver"},
      {grError, "Graphics error"},
      {-99, "Unknown graphics error"},
  };
  // EXPECT_STREQ compares the characters; EXPECT_EQ would compare the two pointers.
  for (const auto& [code, text] : cases) EXPECT_STREQ(grapherrormsg(code), text) << code;
}

// The state after asking for mode 1. Where the result is grInvalidMode, the sizes are those of the
// mode that was already open, as in 720 by 348 for herc.
struct ModeOne {
  const char* adapter;
  int result;
  int width, height, max_color, pages;
};

TEST(SetGraphMode, SwitchesToModeOneOfTheOpenDriver) {
  // ega and ibm8514 are already in mode 1 after detection, so their rows show that choosing the
  // current mode again also clears the screen and resets the settings.
  const ModeOne cases[] = {
      {"cga", grOk, 320, 200, 3, 1},         {"ega", grOk, 640, 350, 15, 2},
      {"ibm8514", grOk, 1024, 768, 255, 1},  {"herc", grInvalidMode, 720, 348, 1, 2},
      {"att", grOk, 320, 200, 3, 1},         {"vga", grOk, 640, 350, 15, 2},
      {"pc3270", grInvalidMode, 720, 350, 1, 1},
  };
  for (const ModeOne& c : cases) {
    SCOPED_TRACE(c.adapter);
    open_detected(with_adapter(c.adapter));
    const int mode_before = getgraphmode();
    // Colour 1 exists in every mode used here, even in those with only two colours.
    putpixel(5, 5, 1);
    // Colour 0 differs from the default, the highest colour, so a reset can be told from a setting
    // left alone.
    setcolor(0);
    setgraphmode(1);
    EXPECT_EQ(graphresult(), c.result);
    EXPECT_EQ(getmaxx(), c.width - 1);
    EXPECT_EQ(getmaxy(), c.height - 1);
    EXPECT_EQ(getmaxcolor(), c.max_color);
    setactivepage(c.pages - 1);
    EXPECT_EQ(graphresult(), grOk);
    setactivepage(c.pages);
    EXPECT_EQ(graphresult(), grError);
    // The pixel was put on page 0, and with two pages the checks above leave page 1 active.
    setactivepage(0);
    if (c.result == grOk) {
      EXPECT_EQ(getgraphmode(), 1);
      EXPECT_EQ(getpixel(5, 5), 0u) << "the screen is cleared";
      EXPECT_EQ(getcolor(), c.max_color) << "the settings are reset";
    } else {
      EXPECT_EQ(getgraphmode(), mode_before);
      EXPECT_EQ(getpixel(5, 5), 1u) << "nothing changed";
      EXPECT_EQ(getcolor(), 0);
    }
  }
}

TEST(SetGraphMode, ResetsPagesAndStylesAndResizesTheSurface) {
  open_detected();
  // The detected VGA mode has a single page; mode 1 has two, so page 1 can be selected.
  setgraphmode(1);
  setactivepage(1);
  setvisualpage(1);
  setlinestyle(USERBIT_LINE, 0, NORM_WIDTH);
  setfillstyle(SOLID_FILL, 14);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  setgraphmode(0);
  EXPECT_EQ(testing::active_page(), 0);
  EXPECT_EQ(testing::visual_page(), 0);
  EXPECT_EQ(testing::line_settings().style, SOLID_LINE);
  EXPECT_EQ(testing::fill_settings().color, 15);
  EXPECT_EQ(getmaxy(), 199);
  // shown_pixels holds the last frame shown, so a frame is needed before the new size of 640 by
  // 200 appears there.
  kbhit();
  EXPECT_EQ(testing::shown_pixels().size(), 640u * 200u);
}

TEST(Pages, DrawingGoesToTheActivePageAndTheVisualPageIsShown) {
  open_detected();
  setgraphmode(1);
  setactivepage(1);
  putpixel(3, 4, 9);
  // A pixel is found at y * width + x, here 4 * 640 + 3 = 2563.
  EXPECT_EQ(testing::page_pixels(1)[4 * 640 + 3], 9);
  EXPECT_EQ(testing::page_pixels(0)[4 * 640 + 3], 0);
  kbhit();
  EXPECT_EQ(testing::shown_pixels()[4 * 640 + 3], 0) << "page 0 is still shown";
  setvisualpage(1);
  kbhit();
  EXPECT_EQ(testing::shown_pixels()[4 * 640 + 3], 9);
  // cleardevice clears the active page only.
  setactivepage(0);
  putpixel(3, 4, 2);
  cleardevice();
  EXPECT_EQ(testing::page_pixels(0)[4 * 640 + 3], 0);
  EXPECT_EQ(testing::page_pixels(1)[4 * 640 + 3], 9);
}

TEST(Pages, APageTheModeDoesNotHaveIsIgnored) {
  open_detected();
  setgraphmode(1);
  setactivepage(1);
  setvisualpage(1);
  // Page 2 is the first number past the two pages, -1 is below the range and 1000 is far outside
  // it.
  for (const int page : {2, -1, 1000}) {
    setactivepage(page);
    EXPECT_EQ(graphresult(), grError) << page;
    setvisualpage(page);
    EXPECT_EQ(graphresult(), grError) << page;
  }
  // Page 1 was selected beforehand so that a fall back to page 0 would be noticed.
  EXPECT_EQ(testing::active_page(), 1);
  EXPECT_EQ(testing::visual_page(), 1);
}

TEST(Settings, RefusedValuesSetGrErrorAndChangeNothing) {
  open_detected();
  // The starting settings differ from the defaults, so both a partial change and a reset would
  // show.
  setlinestyle(USERBIT_LINE, 0x00F0, THICK_WIDTH);
  setlinestyle(5, 0, NORM_WIDTH);
  EXPECT_EQ(graphresult(), grError);
  // The style is valid and only the thickness is refused, yet the style must stay USERBIT_LINE: a
  // call is taken whole or not at all.
  setlinestyle(SOLID_LINE, 0, 2);
  EXPECT_EQ(graphresult(), grError);
  EXPECT_EQ(testing::line_settings().style, USERBIT_LINE);
  EXPECT_EQ(testing::line_settings().pattern, 0x00F0u);
  EXPECT_EQ(testing::line_settings().thickness, THICK_WIDTH);

  setfillstyle(HATCH_FILL, 4);
  // The refused pattern must not let its colour through either, so the colour stays 4 and does not
  // become 2.
  setfillstyle(13, 2);
  EXPECT_EQ(graphresult(), grError);
  EXPECT_EQ(testing::fill_settings().pattern, HATCH_FILL);
  EXPECT_EQ(testing::fill_settings().color, 4);

  settextjustify(3, 0);
  EXPECT_EQ(graphresult(), grError);
}

TEST(Polygons, BothOverloadsDrawAndAreRecorded) {
  open_detected();
  setlinestyle(USERBIT_LINE, 0, NORM_WIDTH);  // no outline: only the fill shows
  setfillstyle(SOLID_FILL, 2);
  const std::int16_t square16[] = {1, 1, 4, 1, 4, 3, 1, 3};
  // The count is in points, not values: 4 points are 8 numbers. Both corners are included, so x
  // from 1 to 4 and y from 1 to 3 fill 4 by 3 pixels.
  fillpoly(4, square16);
  const int open_path[] = {10, 0, 12, 0, 12, 2};
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  setcolor(5);
  // drawpoly does not join the last point to the first. A closing line from (12, 2) to (10, 0)
  // would cross (11, 1), which stays empty in the expected picture.
  drawpoly(3, open_path);

  // The two literals of a row join into 13 characters: x from 0 to 9 holds the filled square and x
  // from 10 to 12 the path.
  const char* expected[] = {
      ".........." "555",
      ".2222....." "..5",
      ".2222....." "..5",
      ".2222....." "...",
  };
  const auto page = testing::page_pixels(0);
  for (int y = 0; y < 4; ++y) {
    std::string row;
    for (int x = 0; x < 13; ++x) {
      const int p = page[static_cast<std::size_t>(y * 640 + x)];
      row += p == 0 ? '.' : static_cast<char>('0' + p);
    }
    EXPECT_EQ(row, expected[y]) << "row " << y;
  }
  const auto& calls = testing::poly_calls();
  // The size is asserted because the lines below index both calls.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].filled);
  EXPECT_EQ(calls[0].points, (std::vector<std::int16_t>{1, 1, 4, 1, 4, 3, 1, 3}));
  EXPECT_FALSE(calls[1].filled);
  EXPECT_EQ(calls[1].points, (std::vector<std::int16_t>{10, 0, 12, 0, 12, 2}));
}

TEST(Polygons, IntCoordinatesWrapToSixteenBits) {
  open_detected();
  // Only the low 16 bits count: 65543 becomes 7 and 65538 becomes 2, so both ends fall on (7, 2)
  // and the line is one pixel.
  const int far_away[] = {65536 + 7, 2, 7, 65536 + 2};
  drawpoly(2, far_away);
  EXPECT_EQ(testing::poly_calls().back().points, (std::vector<std::int16_t>{7, 2, 7, 2}));
  EXPECT_EQ(getpixel(7, 2), 15u);
}

TEST(Polygons, WithTheRecordingOffTheyDrawAndNothingIsKept) {
  testing::Options options;
  // Recording is chosen through the options given to reset, so it has to be set before graphics
  // opens.
  options.record_poly_calls = false;
  open_detected(options);
  setfillstyle(SOLID_FILL, 2);
  setcolor(2);
  const int square[] = {1, 1, 3, 1, 3, 3, 1, 3};
  for (int i = 0; i < 3; ++i) fillpoly(4, square);
  // Only the first two points are used, which draws the top edge at y = 1. The pixel checked at
  // (2, 2) can therefore only come from fillpoly.
  drawpoly(2, square);
  EXPECT_TRUE(testing::poly_calls().empty());
  EXPECT_EQ(getpixel(2, 2), 2u);
}

TEST(Text, WidthAndHeightOfTheEightByEightFont) {
  open_detected();
  // Seven characters of 8 pixels each make 56.
  EXPECT_EQ(textwidth("Velmora"), 56);
  EXPECT_EQ(textwidth(""), 0);
  EXPECT_EQ(textheight("Velmora"), 8);
}

TEST(TextMode, RestoreCrtModeHidesTheSurfaceAndShowsNoFramesUntilAModeIsSet) {
  open_detected();
  kbhit();
  EXPECT_EQ(testing::frames_shown(), 1);
  restorecrtmode();
  EXPECT_FALSE(testing::surface_shown());
  // Text mode only hides the surface; graphics stays open, which is why getgraphmode can still
  // supply the mode to return to.
  EXPECT_TRUE(testing::graphics_open());
  kbhit();
  delay(10);
  // Neither kbhit nor delay counts a frame while the surface is hidden.
  EXPECT_EQ(testing::frames_shown(), 1);
  setgraphmode(getgraphmode());
  EXPECT_TRUE(testing::surface_shown());
  kbhit();
  EXPECT_EQ(testing::frames_shown(), 2);
}

TEST(CloseGraph, ShutsGraphicsDownAndCanBeOpenedAgain) {
  open_detected();
  closegraph();
  EXPECT_FALSE(testing::graphics_open());
  EXPECT_FALSE(testing::surface_shown());
  closegraph();  // twice is harmless
  // No driver is registered again here: registrations survive closegraph, unlike a reset.
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(getmaxx(), 639);
}

}  // namespace
}  // namespace velmora::api_test
