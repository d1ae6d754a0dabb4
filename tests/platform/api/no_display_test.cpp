/*
 * Compares the whole text returned by no_display_line with an expected message, down to the
 * punctuation. The first test varies the displays and keeps one usable way; the second leaves both
 * displays unset and varies the reason and the ways. In an OtherWay the first string is the
 * setting to offer, the second names the way, and the third says why it cannot work; an empty
 * third string means it can.
 */
#include "no_display.h"

#include <gtest/gtest.h>

namespace velmora::platform {
namespace {

// Headless is named here although terminal_can lists only the terminal: no_display_line adds it
// itself, after the ways it is given.
const std::string ways_out =
    "; set VELMORA_VIDEO=terminal to show the program in this terminal, or VELMORA_VIDEO=headless to run "
    "it without showing it";

TEST(NoDisplayLine, NamesWhatWasTriedAndTheWaysOut) {
  const struct {
    std::optional<std::string> display, wayland;
    std::string reason;
    // Only the middle of the message; the loop puts the fixed opening before it and ways_out after
    // it.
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
  const std::vector<OtherWay> terminal_can{{"VELMORA_VIDEO=terminal to show the program in this terminal",
                                            "the terminal", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(no_display_line(c.display, c.wayland, c.reason, terminal_can),
              "velmora: no window could be opened: " + c.expected + ways_out);
}

// Only what can work from here is offered; why the rest cannot is said.
TEST(NoDisplayLine, OffersOnlyWhatCanWorkAndSaysWhyTheRestCannot) {
  const std::string tried = "velmora: no window could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set";
  const std::string headless = "VELMORA_VIDEO=headless to run it without showing it";
  const struct {
    const char* name;
    // A reason that a way already carries is printed once, with that way, as in the second case.
    // With no way to carry it, as in "it broke", it stands in brackets right after what was tried.
    std::string reason;
    std::vector<OtherWay> ways;
    std::string expected;
  } cases[] = {
      {"a dumb terminal", "", {{"VELMORA_VIDEO=terminal to show it here", "the terminal", "TERM=dumb cannot place the cursor"}},
       tried + "; the terminal cannot show it (TERM=dumb cannot place the cursor); set " + headless},
      {"the terminal asked for, and not a terminal",
       "standard input and output are not both a terminal",
       {{"VELMORA_VIDEO=terminal to show it here", "the terminal", "standard input and output are not both a terminal"}},
       tried + "; the terminal cannot show it (standard input and output are not both a terminal); set " + headless},
      {"the terminal asked for and failing otherwise", "it broke", {},
       tried + " (it broke); set " + headless},
      {"a control byte in a reason", "", {{"x", "the terminal", "TERM=\x1b[2J"}},
       tried + "; the terminal cannot show it (TERM=?[2J); set " + headless},
  };
  for (const auto& c : cases) EXPECT_EQ(no_display_line(std::nullopt, std::nullopt, c.reason, c.ways), c.expected) << c.name;
}

}  // namespace
}  // namespace velmora::platform
