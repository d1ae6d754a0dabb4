// What the kit's constructors and refusals write before they end a program,
// seen from a real process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <velmora/graphics.h>

#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"

namespace {

using velmora::test_support::ProcessOptions;
using velmora::test_support::ProcessResult;

ProcessResult run_probe(std::vector<std::string> args,
                        std::vector<std::pair<std::string, std::string>> env = {}) {
  ProcessOptions options;
  options.args = std::move(args);
  options.env = {{"VELMORA_VIDEO", "headless"}, {"VELMORA_FPS", "0"}};
  for (auto& setting : env) options.env.push_back(setting);
  return velmora::test_support::run_process(
      velmora::test_support::built_path("tests/arcade/kit_probe"), options);
}

TEST(KitExit, DisplayWithoutGraphicsEndsWithStatusOne) {
  const ProcessResult result = run_probe({"display", "0", "0"}, {{"VELMORA_ADAPTER", "none"}});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, std::string("Raster_Display::Open_Graphics()\n"
                                    "  Graphics error: ") +
                            grapherrormsg(grNotDetected) +
                            "\n"
                            "Raster_Display::Raster_Display()\n"
                            "Could not open graphics display\n");
  EXPECT_EQ(result.out, "");
}

TEST(KitExit, DisplayWiderThanTheScreenEndsWithStatusOne) {
  const ProcessResult result = run_probe({"display", "641", "0"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err,
            "Raster_Display::Raster_Display(char*,int,int)\n"
            "      Width of 641 unavailable on display probe\n");
  EXPECT_EQ(result.out, "");
}

TEST(KitExit, DisplayHigherThanTheScreenEndsWithStatusOne) {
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

TEST(KitExit, ShipWithoutDirectionsEndsWithStatusMinusOne) {
  for (const char* directions : {"0", "-3"}) {
    const ProcessResult result = run_probe({"ship", directions});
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

TEST(KitExit, ShipWithOneDirectionIsBuilt) {
  const ProcessResult result = run_probe({"ship", "1"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
}

}  // namespace
