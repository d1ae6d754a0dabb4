/*
 * Checks how named values become Settings or a refusal text, which names are reported as unknown,
 * and how a page's address is decoded into the same kind of map. The tests hand in their variables
 * as maps instead of changing the process's environment. On the desktop path a map goes straight
 * to parse_settings; on the page path page_settings first turns the query into a map, which is
 * then parsed with Where::page. One helper unwraps a result that must succeed, and another
 * flattens either kind of result into one string so that the two paths can be compared.
 */
#include "settings.h"

#include <gtest/gtest.h>

#include <map>

#include "velmora/backends/backend.h"

namespace velmora::platform {
namespace {

using Variables = std::map<std::string, std::string>;

std::variant<Settings, std::string> parse(const Variables& variables) { return parse_settings(variables); }

// ADD_FAILURE is used because an ASSERT cannot return from a function with a result. After a
// refusal is logged, std::get throws, which ends the test before any default could be mistaken for
// a parsed value.
Settings accepted(const Variables& variables) {
  auto result = parse(variables);
  if (auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << *error;
  return std::get<Settings>(result);
}

bool backend_built(std::string_view name) {
  for (const auto& entry : backends::registered()) {
    if (std::string_view(entry.name) == name) return true;
  }
  return false;
}

bool window_built() { return backend_built("window"); }

TEST(Settings, DefaultsWhenNothingIsSet) {
  const Settings s = accepted({});
  // The window whenever the build has one, never headless unasked.
  EXPECT_EQ(s.video, window_built() ? "window" : "headless");
  EXPECT_EQ(s.adapter, 9);
  EXPECT_EQ(s.fps, 60);
  // -1 lies outside what VELMORA_FRAMES accepts, so an unset limit stays distinct from a given 0.
  EXPECT_EQ(s.frames, -1);
  EXPECT_FALSE(s.record.has_value());
  EXPECT_FALSE(s.seed.has_value());
  EXPECT_EQ(s.scale, 0);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_TRUE(s.correct_aspect);
}

TEST(Settings, EveryAdapterNameGivesItsDriver) {
  const std::pair<const char*, int> cases[] = {{"cga", 1}, {"ega", 3}, {"ibm8514", 6}, {"herc", 7},
                                               {"att", 8}, {"vga", 9}, {"pc3270", 10}, {"none", 0}};
  for (const auto& [name, driver] : cases) {
    EXPECT_EQ(accepted({{"VELMORA_ADAPTER", name}}).adapter, driver) << name;
  }
}

TEST(Settings, GoodValuesAreTaken) {
  // Several values sit on an edge: 0 is taken for the rate and the frame count, 16 is the largest
  // scale, and a seed may have leading zeros.
  const Settings s = accepted({{"VELMORA_VIDEO", "headless"},
                               {"VELMORA_FPS", "0"},
                               {"VELMORA_FRAMES", "0"},
                               {"VELMORA_RECORD", "out/run.gif"},
                               {"VELMORA_SEED", "007"},
                               {"VELMORA_SCALE", "16"},
                               {"VELMORA_FULLSCREEN", "1"},
                               {"VELMORA_ASPECT", "0"}});
  EXPECT_EQ(s.fps, 0);
  EXPECT_EQ(s.frames, 0);
  EXPECT_EQ(s.record, "out/run.gif");
  // The seed is optional, and an empty optional equals no number, so this also checks that it was
  // set.
  EXPECT_EQ(s.seed, 7);
  EXPECT_EQ(s.scale, 16);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_FALSE(s.correct_aspect);
  EXPECT_EQ(accepted({{"VELMORA_FPS", "2147483647"}}).fps, 2147483647);
  // Too large for 32 bits, so a narrower count on the way would show here.
  EXPECT_EQ(accepted({{"VELMORA_FRAMES", "9000000000"}}).frames, 9000000000L);
  EXPECT_EQ(accepted({{"VELMORA_SEED", "0"}}).seed, 0);
}

// What each refusal says is accepted.
const std::map<std::string, std::string> accepted_values = {
    {"VELMORA_ADAPTER", "cga, ega, ibm8514, herc, att, vga, pc3270 or none"},
    {"VELMORA_FPS", "a whole number of frames a second, 0 or more (0: never wait)"},
    {"VELMORA_FRAMES", "a whole number of frames to show, 0 or more"},
    {"VELMORA_SEED", "a whole number of seconds, 0 or more"},
    {"VELMORA_SCALE",
     "a whole number of window pixels per screen pixel from 1 to 16 (0: the largest that fits)"},
    {"VELMORA_FULLSCREEN", "0 (a window) or 1 (the whole screen)"},
    {"VELMORA_ASPECT", "1 (pixels in the shape they had on their monitor) or 0 (square pixels)"},
};

// Numbers must be plain digits from end to end: a sign, a space, a unit, a fraction or a hex
// prefix is refused rather than skipped. 2147483648 is one past the largest rate. The aspect takes
// "1" but not "01", although a seed may be "007".
TEST(Settings, BadValuesAreRefusedWithTheSettingTheValueAndWhatIsAccepted) {
  const std::pair<const char*, const char*> cases[] = {
      {"VELMORA_ADAPTER", "svga"},
      {"VELMORA_ADAPTER", ""},
      {"VELMORA_ADAPTER", "VGA"},
      {"VELMORA_FPS", "abc"},
      {"VELMORA_FPS", "-1"},
      {"VELMORA_FPS", "60fps"},
      {"VELMORA_FPS", " 60"},
      {"VELMORA_FPS", "+60"},
      {"VELMORA_FPS", "2147483648"},
      {"VELMORA_FPS", ""},
      {"VELMORA_FRAMES", "1.5"},
      {"VELMORA_FRAMES", "-1"},
      {"VELMORA_FRAMES", "99999999999999999999"},
      {"VELMORA_SEED", "-5"},
      {"VELMORA_SEED", "0x10"},
      {"VELMORA_SCALE", "17"},
      {"VELMORA_SCALE", "x2"},
      {"VELMORA_FULLSCREEN", "yes"},
      {"VELMORA_FULLSCREEN", "2"},
      {"VELMORA_ASPECT", "true"},
      {"VELMORA_ASPECT", "01"},
  };
  for (const auto& [name, value] : cases) {
    auto result = parse({{name, value}});
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << name << "=" << value;
    // For VELMORA_SCALE and "17" the line starts "VELMORA_SCALE: '17' is not accepted; give a
    // whole number". at() throws for a name without a row in accepted_values, so a case for a new
    // setting needs a row there too.
    EXPECT_EQ(
        std::get<std::string>(result),
        std::string(name) + ": '" + value + "' is not accepted; give " + accepted_values.at(name));
  }
}

TEST(Settings, AnUnknownVideoNameIsRefusedWithTheBackendsOfThisBuild) {
  const bool terminal = backend_built("terminal");
  // The list in the message depends on the build, so it is put together from the backends
  // registered. With all three the commas and the "or" give "headless, window or terminal".
  const std::string names = window_built() ? (terminal ? "headless, window or terminal" : "headless or window")
                                           : (terminal ? "headless or terminal" : "headless");
  for (const char* value : {"sdl", "Headless", ""}) {
    auto result = parse({{"VELMORA_VIDEO", value}});
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << value;
    EXPECT_EQ(std::get<std::string>(result),
              "VELMORA_VIDEO: '" + std::string(value) + "' is not accepted; give " + names);
  }
  // "window" is a known name even where it is not built, so its refusal gets a closing note that
  // the unknown names above do not.
  if (!window_built()) {
    EXPECT_EQ(std::get<std::string>(parse({{"VELMORA_VIDEO", "window"}})),
              "VELMORA_VIDEO: 'window' is not accepted; give " + names + " (this build has no window "
              "backend)");
  }
}

TEST(Settings, EveryBadValueIsReportedOnItsOwnLine) {
  // The good aspect value adds no line, and the two bad ones are joined by a newline with none at
  // the end.
  auto result = parse({{"VELMORA_FPS", "fast"}, {"VELMORA_ASPECT", "1"}, {"VELMORA_SEED", "now"}});
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(
      std::get<std::string>(result),
      "VELMORA_FPS: 'fast' is not accepted; give a whole number of frames a second, 0 or more "
      "(0: never wait)\n"
      "VELMORA_SEED: 'now' is not accepted; give a whole number of seconds, 0 or more");
}

TEST(Settings, TheRecordNameIsLeftToTheRecorder) {
  // An empty name is not refused here, and the optional must hold the empty string rather than be
  // unset.
  EXPECT_EQ(accepted({{"VELMORA_RECORD", ""}}).record, "");
}

TEST(Settings, NumbersUpToTheirRowsLargestAreTaken) {
  // 64 bits in every build, the page's too.
  EXPECT_EQ(accepted({{"VELMORA_FRAMES", "9223372036854775807"}}).frames, INT64_C(9223372036854775807));
  // INT64_C gives a 64-bit literal even where long has 32 bits.
  EXPECT_EQ(accepted({{"VELMORA_SEED", "9223372036854775807"}}).seed, INT64_C(9223372036854775807));
  EXPECT_EQ(accepted({{"VELMORA_FPS", "2147483647"}}).fps, 2147483647);
}

TEST(UnknownSettings, EachNameGetsALineWithTheNearestSettingAndNothingIsRefused) {
  using contract::Where;
  // The suggestion depends on where the program runs, since only settings read there are
  // candidates: VELMORA_SCAL would be one letter from VELMORA_SCALE on the desktop, but a page is
  // offered VELMORA_SEED. VELMORA_SPEED needs one letter dropped to become VELMORA_SEED.
  const struct {
    const char* name;
    Where run;
    const char* nearest;  // nullptr: a setting, so no line
  } cases[] = {
      {"VELMORA_SPEED", Where::desktop, "VELMORA_SEED"},
      {"VELMORA_SPEED", Where::page, "VELMORA_SEED"},
      {"VELMORA_FRAME", Where::desktop, "VELMORA_FRAMES"},
      {"VELMORA_VIDE", Where::desktop, "VELMORA_VIDEO"},
      {"VELMORA_SCAL", Where::page, "VELMORA_SEED"},  // a page reads no VELMORA_SCALE
      {"VELMORA_", Where::desktop, "VELMORA_FPS"},
      {"VELMORA_RECORD", Where::page, nullptr},  // refused by name, not unknown
      {"VELMORA_WEB_PORT", Where::desktop, nullptr},
  };
  for (const auto& c : cases) {
    const auto lines = unknown_settings({{c.name, "3"}}, c.run);
    // Tested first because a null pointer must not reach the string concatenation below.
    if (c.nearest == nullptr) {
      EXPECT_TRUE(lines.empty()) << c.name;
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{std::string(c.name) + " is not a setting (" + c.nearest + "?)"});
    }
  }
  // An unknown name does not make the parse fail, and the rate keeps its default of 60.
  EXPECT_EQ(accepted({{"VELMORA_SPEED", "3"}}).fps, 60);
  // A name is shown with its control bytes escaped.
  EXPECT_EQ(unknown_settings({{"VELMORA_\x1b[2J", ""}}), std::vector<std::string>{
                                                             "VELMORA_\\x1b[2J is not a setting (VELMORA_FPS?)"});
}

// The page's address decoded to bytes: the same bytes meet the same checks
// as on the desktop, with the same lines.
std::string percent_encoded(std::string_view bytes) {
  // Everything but ASCII letters and digits is escaped, the underscore and the plus sign included.
  // A plus left as it is would come back as a space, and "+5" would no longer test the sign.
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    // char may be signed; without the cast a byte such as 0xC4 could be negative and index outside
    // the digits. As 196 it gives 12 and 4, so "%C4".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
      text += c;
    } else {
      text += '%';
      text += digits[byte >> 4];
      text += digits[byte & 15];
    }
  }
  return text;
}

// A refusal is returned as its own text. Otherwise the string holds the five settings a page
// reads, so two results compare equal exactly when those agree.
std::string outcome(const std::variant<Settings, std::string>& result) {
  if (const auto* error = std::get_if<std::string>(&result)) return *error;
  const Settings& s = std::get<Settings>(result);
  return "frames " + std::to_string(s.frames) + " adapter " + std::to_string(s.adapter) + " fps " +
         std::to_string(s.fps) + " seed " + (s.seed ? std::to_string(*s.seed) : "none") + " aspect " +
         std::to_string(s.correct_aspect);
}

TEST(PageSettings, TheSameBytesMeetTheSameChecksAsOnTheDesktop) {
  const std::pair<const char*, std::string> cases[] = {
      {"VELMORA_FRAMES", "\xc4\xb5"},  // U+0135: its low byte is '5'
      {"VELMORA_ADAPTER", "\xc5\xae\xc5\xaf\xc5\xae\xc5\xa5"},  // low bytes "none"
      {"VELMORA_FRAMES", "9223372036854775807"},
      {"VELMORA_FRAMES", "9223372036854775808"},
      {"VELMORA_SEED", "9223372036854775807"},
      {"VELMORA_FPS", "6\n0\x1b[2J"},
      {"VELMORA_FPS", "2147483648"},
      {"VELMORA_ASPECT", "0"},
      {"VELMORA_ADAPTER", "ega"},
      {"VELMORA_FRAMES", "+5"},
      {"VELMORA_FRAMES", "5 "},
  };
  for (const auto& [name, bytes] : cases) {
    const Environment page = page_settings("?" + std::string(name) + "=" + percent_encoded(bytes));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // This checks the decoding by itself, before the next line compares the parsed outcomes.
    EXPECT_EQ(page, (Environment{{name, bytes}})) << name;
    EXPECT_EQ(outcome(parse_settings(page, contract::Where::page)), outcome(parse({{name, bytes}})))
        << name << "=" << bytes;
  }
}

TEST(PageSettings, AnAddressIsReadAsItsBytes) {
  // Names are decoded as well as values, and an escaped "=" stays part of its value. The row with
  // a NUL gives its length of 6, as a string built from the bare literal would stop after "10".
  const std::pair<const char*, Environment> cases[] = {
      {"", {}},
      {"?", {}},
      {"?VELMORA_SEED=7&VELMORA_FRAMES=3", {{"VELMORA_SEED", "7"}, {"VELMORA_FRAMES", "3"}}},
      {"VELMORA_SEED=7", {{"VELMORA_SEED", "7"}}},
      {"?VELMORA_SEED=1&VELMORA_SEED=2", {{"VELMORA_SEED", "2"}}},  // the last wins
      {"?other=1&VELMORA_FPS", {{"VELMORA_FPS", ""}}},
      {"?VELMORA_FPS=a+b", {{"VELMORA_FPS", "a b"}}},
      {"?VELMORA_FPS=%2", {{"VELMORA_FPS", "%2"}}},  // a broken escape stays as written
      {"?VELMORA_FPS=%zz1", {{"VELMORA_FPS", "%zz1"}}},
      {"?VELMORA%5FFPS=1", {{"VELMORA_FPS", "1"}}},
      {"?VELMORA_FPS=1%3D2", {{"VELMORA_FPS", "1=2"}}},
      {"?VELMORA_FRAMES=10%00abc", {{"VELMORA_FRAMES", std::string("10\0abc", 6)}}},
  };
  for (const auto& [query, expected] : cases) EXPECT_EQ(page_settings(query), expected) << query;
}

TEST(PageSettings, ANulIsRefusedAndTheDesktopsSettingsByName) {
  // The NUL must not end the number early: "10" alone would be accepted, so the value is refused
  // whole and the NUL is shown as \x00.
  const auto nul = parse_settings(page_settings("?VELMORA_FRAMES=10%00abc"), contract::Where::page);
  EXPECT_EQ(outcome(nul), "VELMORA_FRAMES: '10\\x00abc' is not accepted; give a whole number of frames to show, 0 or more");
  // The valid seed beside it does not rescue the parse, and it adds no line of its own.
  const auto desktop_only = parse_settings(page_settings("?VELMORA_RECORD=run.gif&VELMORA_SEED=7"), contract::Where::page);
  EXPECT_EQ(outcome(desktop_only),
            "VELMORA_RECORD is not read in a page, only on the desktop; a page reads VELMORA_ADAPTER, VELMORA_FPS, "
            "VELMORA_FRAMES, VELMORA_SEED or VELMORA_ASPECT");
}

}  // namespace
}  // namespace velmora::platform
