#include "settings.h"

#include <gtest/gtest.h>

#include <map>

#include "velmora/backends/backend.h"

namespace velmora::platform {
namespace {

using Variables = std::map<std::string, std::string>;

std::variant<Settings, std::string> parse(const Variables& variables) { return parse_settings(variables); }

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
  EXPECT_EQ(s.seed, 7);
  EXPECT_EQ(s.scale, 16);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_FALSE(s.correct_aspect);
  EXPECT_EQ(accepted({{"VELMORA_FPS", "2147483647"}}).fps, 2147483647);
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
    EXPECT_EQ(
        std::get<std::string>(result),
        std::string(name) + ": '" + value + "' is not accepted; give " + accepted_values.at(name));
  }
}

TEST(Settings, AnUnknownVideoNameIsRefusedWithTheBackendsOfThisBuild) {
  const bool terminal = backend_built("terminal");
  const std::string names = window_built() ? (terminal ? "headless, window or terminal" : "headless or window")
                                           : (terminal ? "headless or terminal" : "headless");
  for (const char* value : {"sdl", "Headless", ""}) {
    auto result = parse({{"VELMORA_VIDEO", value}});
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << value;
    EXPECT_EQ(std::get<std::string>(result),
              "VELMORA_VIDEO: '" + std::string(value) + "' is not accepted; give " + names);
  }
  if (!window_built()) {
    EXPECT_EQ(std::get<std::string>(parse({{"VELMORA_VIDEO", "window"}})),
              "VELMORA_VIDEO: 'window' is not accepted; give " + names + " (this build has no window "
              "backend)");
  }
}

TEST(Settings, EveryBadValueIsReportedOnItsOwnLine) {
  auto result = parse({{"VELMORA_FPS", "fast"}, {"VELMORA_ASPECT", "1"}, {"VELMORA_SEED", "now"}});
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(
      std::get<std::string>(result),
      "VELMORA_FPS: 'fast' is not accepted; give a whole number of frames a second, 0 or more "
      "(0: never wait)\n"
      "VELMORA_SEED: 'now' is not accepted; give a whole number of seconds, 0 or more");
}

TEST(Settings, TheRecordNameIsLeftToTheRecorder) {
  EXPECT_EQ(accepted({{"VELMORA_RECORD", ""}}).record, "");
}

}  // namespace
}  // namespace velmora::platform
