// What the kit's constructors and refusals write before they end a program,
// seen from a real process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <velmora/graphics.h>

#include "velmora/test_support/headless_run.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"

namespace {

using velmora::test_support::ProcessOptions;
using velmora::test_support::ProcessResult;

// Runs the kit_probe program as a process of its own, because the code under test ends its
// process. The first argument selects what the probe does and the rest are its operands; the
// result carries the exit status and both output streams for the tests to compare.
ProcessResult run_probe(std::vector<std::string> args, const velmora::test_support::Settings& settings = {}) {
  return velmora::test_support::run_headless(velmora::test_support::built_path("tests/arcade/kit_probe"),
                                             std::move(args), settings);
}

TEST(KitExit, DisplayWithoutGraphicsEndsWithStatusOne) {
  // The adapter setting applies to this child process alone; the other tests run with the default,
  // empty settings.
  const ProcessResult result = run_probe({"display", "0", "0"}, {{"VELMORA_ADAPTER", "none"}});
  EXPECT_EQ(result.exit_status, 1);
  // Two reports are expected in this order, first from opening the graphics and then from the
  // constructor that gave up. The middle text comes from grapherrormsg, so the test follows the
  // library's wording.
  EXPECT_EQ(result.err, std::string("Raster_Display::Open_Graphics()\n"
                                    "  Graphics error: ") +
                            grapherrormsg(grNotDetected) +
                            "\n"
                            "Raster_Display::Raster_Display()\n"
                            "Could not open graphics display\n");
  EXPECT_EQ(result.out, "");
}

TEST(KitExit, DisplayWiderThanTheScreenEndsWithStatusOne) {
  // One more than the 640 that DisplayOfTheWholeScreenOpens accepts, so the two tests together fix
  // the limit exactly.
  const ProcessResult result = run_probe({"display", "641", "0"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err,
            "Raster_Display::Raster_Display(char*,int,int)\n"
            "      Width of 641 unavailable on display probe\n");
  EXPECT_EQ(result.out, "");
}

TEST(KitExit, DisplayHigherThanTheScreenEndsWithStatusOne) {
  // The width is at its limit and accepted, so the refusal can only concern the height.
  const ProcessResult result = run_probe({"display", "640", "481"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err,
            "Raster_Display::Raster_Display(char*,int,int)\n"
            "      Height of 481 unavailable on display probe\n");
}

TEST(KitExit, DisplayOfTheWholeScreenOpens) {
  const ProcessResult result = run_probe({"display", "640", "480"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "Raster_Display:\n"
            "   name: probe\n"
            "   width = 640, height = 480\n"
            "   max color = 15, max screens = 1\n"
            "   current working screen: 0, current displayed screen: 0\n");
}

TEST(KitExit, ALineAfterClosegraphIsReportedAsPutpixelIs) {
  // Each entry names the kind of display and then the line's two ends as x and y.
  const std::vector<std::vector<std::string>> lines = {
      {"raster", "10", "10", "50", "20"},   // inside the page
      {"raster", "-5", "10", "50", "20"},   // leaving it
      {"wrap", "630", "10", "650", "20"},   // folding across an edge
  };
  for (const auto& line : lines) {
    std::vector<std::string> args = {"closed-line"};
    args.insert(args.end(), line.begin(), line.end());
    const ProcessResult result = run_probe(args);
    EXPECT_EQ(result.exit_status, 1) << line[0] << " " << line[1];
    // The whole stream is compared, so the message must appear once only: the program ends at the
    // first pixel instead of reporting every one.
    EXPECT_EQ(result.err,
              "velmora: putpixel() called while graphics is not initialised (closegraph closed "
              "it); call initgraph first\n")
        << line[0] << " " << line[1];
  }
}

TEST(KitExit, ShipWithoutDirectionsEndsWithStatusMinusOne) {
  // Zero and a negative count take the same refusal; ShipWithOneDirectionIsBuilt covers the
  // smallest count that is accepted.
  for (const char* directions : {"0", "-3"}) {
    const ProcessResult result = run_probe({"ship", directions});
    // An exit status of -1 reaches the parent as 255, since only its low eight bits are kept.
    EXPECT_EQ(result.exit_status, 255) << directions;
    EXPECT_EQ(result.err,
              "RocketShip::RocketShip()\n"
              "    Called with <= 0 number of directions\n");
    EXPECT_EQ(result.out, "");
  }
}

TEST(KitExit, ShipRefusesToBecomeAnything) {
  const ProcessResult result = run_probe({"ship-become"});
  EXPECT_EQ(result.exit_status, 255);
  EXPECT_EQ(result.err,
            "RocketShip cannot 'Become' anything.\n"
            "   call to RocketShip::Become() was made\n");
}

TEST(KitExit, RefusedRegistrationEndsWithStatusOne) {
  // Arguments are text, so the driver's number is passed in decimal.
  const ProcessResult result = run_probe({"refuse", std::to_string(IBM8514)});
  EXPECT_EQ(result.exit_status, 1);
  // Ends with the same two lines as the test without an adapter; only the reason in between
  // differs, which shows that the registration failed and not the detection.
  EXPECT_EQ(result.err,
            "Raster_Display::Open_Graphics()\n"
            "  Error registering BGI drivers\n"
            "Raster_Display::Raster_Display()\n"
            "Could not open graphics display\n");
}

struct OutOfMemoryCase {
  // Names the object the probe builds, or the list operation it performs, and labels the case in a
  // failure.
  const char* what;
  int failing;  // which allocation without exceptions fails
  // 255 where the failure ends the program, 0 where the program reports it or carries on.
  int status;
  const char* err;
  const char* out;  // expected standard output; null: not checked
};

// Allocations in order. A rock or a shot: its empty list, then one Point per
// corner, then one list node per corner. A ship of one direction: the nine
// of its own angle-0 hull, its hull array, its flame array, the hull object
// and its nine, the flame object and its nine, then x_vel and y_vel.
TEST(KitExit, RunningOutOfMemoryIsReported) {
  // The count starts at 1. A big rock has eight corners: 1 is its list, 2 to 9 its Points and 10
  // to 17 its list nodes. So 9 loses the last Point and ends the program, while 10 loses the first
  // node, which is only reported. In a ship the flame object is 22 and its own nine are 23 to 31,
  // so 30 is a node of the flame. An added or removed allocation in a constructor shifts the
  // numbers after it. The 99 lies beyond what the list copy allocates, so that copy succeeds in
  // full.
  const OutOfMemoryCase cases[] = {
      {"shape", 1, 255, "Vector_Shape::Vector_Shape()\n      Out of memory error\n", ""},
      {"big-rock", 1, 255, "Vector_Shape::Vector_Shape()\n      Out of memory error\n", ""},
      {"big-rock", 2, 255, "Big_Rock::Big_Rock()\n          Out of memory error (new Point)\n", ""},
      {"big-rock", 9, 255, "Big_Rock::Big_Rock()\n          Out of memory error (new Point)\n", ""},
      // A point the list refuses still counts; the outline closes what it has.
      {"big-rock", 10, 0, "Error creating Big_Rock\n",
       "Vector_Shape: Name = BIG_Rock, num_points = 8\n"
       "              Color = 9, radius = 20\n"
       "lines 7\n"},
      // Every class of the catalogue: its own name in both messages.
      {"med-rock", 2, 255, "Med_Rock::Med_Rock()\n          Out of memory error (new Point)\n", ""},
      {"med-rock", 17, 0, "Error creating Med_Rock\n",
       "Vector_Shape: Name = MED_Rock, num_points = 8\n              Color = 9, radius = 10\n"},
      {"small-rock", 9, 255, "Small_Rock::Small_Rock()\n          Out of memory error (new Point)\n", ""},
      {"small-rock", 10, 0, "Error creating Small_Rock\n",
       "Vector_Shape: Name = SMALL_Rock, num_points = 8\n              Color = 9, radius = 5\n"},
      {"big-ship", 11, 255, "Big_Ship::Big_Ship()\n          Out of memory error (new Point)\n", ""},
      {"big-ship", 12, 0, "Error creating Big_Ship\n",
       "Vector_Shape: Name = BIG_Ship, num_points = 10\n              Color = 9, radius = 12\n"},
      {"small-ship", 2, 255, "Small_Ship::Small_Ship()\n          Out of memory error (new Point)\n", ""},
      {"small-ship", 21, 0, "Error creating Small_Ship\n",
       "Vector_Shape: Name = BIG_Ship, num_points = 10\n              Color = 9, radius = 6\n"},
      {"flame", 1, 255, "Vector_Shape::Vector_Shape()\n      Out of memory error\n", ""},
      {"flame", 5, 255, "Rocket_Flame::Rocket_Flame()\n          Out of memory error (new Point)\n", ""},
      {"flame", 6, 0, "Error creating Rocket_Flame\n",
       "Vector_Shape: Name = Rocket_Flame, num_points = 4\n              Color = 12, radius = 10\n"},
      {"shot", 5, 255, "Shot::Shot()\n          Out of memory error (new Point)\n", ""},
      {"shot", 9, 0, "Error creating Shot\n",
       "Vector_Shape: Name = Shot, num_points = 4\n              Color = 3, radius = 1\n"},
      {"rocket", 2, 255, "Rocket::Rocket()\n          Out of memory error (new Point)\n", ""},
      {"rocket", 7, 0, "Error creating Rocket\n",
       "Vector_Shape: Name = Rocket, num_points = 4\n              Color = 15, radius = 10\n"},
      {"ship", 10, 255, "RocketShip::RocketShip()\n    Out of memory error (new Rocket*).\n", ""},
      {"ship", 11, 255, "RocketShip::RocketShip()\n    Out of memory error (new Flame*).\n", ""},
      {"ship", 12, 255, "RocketShip::RocketShip()\n    Out of memory error (new Rocket).\n", ""},
      {"ship", 22, 255, "RocketShip::RocketShip()\n    Out of memory error (new Flame).\n", ""},
      {"ship", 32, 255, "RocketShip::RocketShip()\n    Out of memory error (new x_vel).\n", ""},
      {"ship", 33, 255, "RocketShip::RocketShip()\n    Out of memory error (new y_vel).\n", ""},
      {"ship", 14, 255, "Rocket::Rocket()\n          Out of memory error (new Point)\n", ""},
      {"ship", 30, 0, "Error creating Rocket_Flame\n", nullptr},
      {"list-add", 1, 0, "", "added 0 1, first 2\n"},
      {"list-copy", 4, 0, "", "copied 0:\n"},
      {"list-copy", 5, 0, "", "copied 0: 1\n"},
      {"list-copy", 99, 0, "", "copied 1: 1 2 3\n"},
  };
  for (const OutOfMemoryCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.what << " failing at " << c.failing);
    // The probe takes the number of the failing allocation before the name of what it builds.
    const ProcessResult result = run_probe({"fail", std::to_string(c.failing), c.what});
    EXPECT_EQ(result.exit_status, c.status);
    EXPECT_EQ(result.err, c.err);
    // Null would not convert to a string to compare with, so such a case checks only the status
    // and the error stream.
    if (c.out != nullptr) {
      EXPECT_EQ(result.out, c.out);
    }
  }
}

TEST(KitExit, ShipWithOneDirectionIsBuilt) {
  // The counterpart of the refusals: with nothing made to fail, the same constructor must finish
  // with status 0 and write no error.
  const ProcessResult result = run_probe({"ship", "1"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
}

}  // namespace
