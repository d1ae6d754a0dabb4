/*
 * Checks the single line of text that explains why no window could be opened. no_display_line gets
 * the two display settings and an optional reason, and the result must match exactly, from the
 * fixed start to the advice at the end.
 */
#include "no_display.h"

#include <gtest/gtest.h>

namespace velmora::platform {
namespace {

// The semicolon comes first because this text directly follows the expected part of each case.
const std::string ways_out =
    "; set VELMORA_VIDEO=terminal to show the program in this terminal, or VELMORA_VIDEO=headless to run "
    "it without showing it";

TEST(NoDisplayLine, NamesWhatWasTriedAndTheWaysOut) {
  // Expected holds only the middle of the line. Both settings are optional, so unset and empty are
  // tried separately, and a reason adds text in brackets.
  const struct {
    std::optional<std::string> display, wayland;
    std::string reason;
    std::string expected;
  } cases[] = {
      {std::nullopt, std::nullopt, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"", "", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},  // empty is unset
      {":99", std::nullopt, "", "DISPLAY=:99 could not be opened"},
      {std::nullopt, "wayland-1", "", "WAYLAND_DISPLAY=wayland-1 could not be opened"},
      {":0", "wayland-0", "", "DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0 could not be opened"},
      {":0", std::nullopt, "Could not create GL context",
       "DISPLAY=:0 could not be opened (Could not create GL context)"},
      {":1\x1b[2J", std::nullopt, "", "DISPLAY=:1?[2J could not be opened"},  // no escapes reach the terminal
  };
  for (const auto& c : cases)
    EXPECT_EQ(no_display_line(c.display, c.wayland, c.reason),
              "velmora: no window could be opened: " + c.expected + ways_out);
}

}  // namespace
}  // namespace velmora::platform
