// Which window a screen saver's hack draws into, from its environment and
// its command line, and the refusals of ids that cannot be windows.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "saver_arguments.h"
#include "settings.h"
#include "velmora/backends/backend.h"

namespace velmora::platform {
namespace {

using backends::SaverWindow;
using Variables = std::map<std::string, std::string>;

// Fixes the run to the desktop and passes the command line on. The result holds either the
// Settings or the text of the refusal.
std::variant<Settings, std::string> parse(const Variables& variables, const std::vector<std::string>& arguments) {
  return parse_settings(variables, contract::Where::desktop, arguments);
}

bool window_built() {
  for (const auto& entry : backends::registered())
    if (std::string_view(entry.name) == "window") return true;
  return false;
}

TEST(SaverSettings, TheWindowComesFromTheIdTheEnvironmentOrTheRoot) {
  // Rows with a saver expect the video setting to be "window", which only a build with that
  // backend can give.
  if (!window_built()) GTEST_SKIP() << "this build has no window backend";
  struct Case {
    Variables variables;
    std::vector<std::string> arguments;
    std::optional<SaverWindow> saver;
  };
  // The rows fix the precedence: --window-id beats both the environment and --root, and the
  // environment's id beats --root. Only a bare --root gives id 0 with the root flag set. 27262980
  // is 0x1a00004 in decimal, so both spellings must give the same id, and 0x1fffffff is the
  // largest id taken.
  const Case cases[] = {
      {{}, {}, std::nullopt},
      {{}, {"--something-else"}, std::nullopt},
      {{{"XSCREENSAVER_WINDOW", "0x1a00004"}}, {}, SaverWindow{0x1a00004, false}},
      {{{"XSCREENSAVER_WINDOW", "27262980"}}, {}, SaverWindow{27262980, false}},
      {{{"XSCREENSAVER_WINDOW", "0X1A00004"}}, {}, SaverWindow{0x1a00004, false}},
      // The saver's own list passes --root with its window in the environment.
      {{{"XSCREENSAVER_WINDOW", "0x400008"}}, {"--root"}, SaverWindow{0x400008, false}},
      {{}, {"--root"}, SaverWindow{0, true}},
      // The settings dialog's preview names its window outright.
      {{}, {"--window-id", "0x2c00007"}, SaverWindow{0x2c00007, false}},
      {{}, {"--window-id=0x2c00007"}, SaverWindow{0x2c00007, false}},
      {{{"XSCREENSAVER_WINDOW", "0x400008"}}, {"--window-id", "0x2c00007"}, SaverWindow{0x2c00007, false}},
      {{}, {"--root", "--window-id", "12"}, SaverWindow{12, false}},
      {{}, {"--window-id", "0x1fffffff"}, SaverWindow{0x1fffffff, false}},
  };
  for (const auto& c : cases) {
    auto result = parse(c.variables, c.arguments);
    // The message is evaluated only on failure, when the variant does hold the string, so this
    // std::get cannot throw on a good row.
    ASSERT_TRUE(std::holds_alternative<Settings>(result)) << std::get<std::string>(result);
    const Settings& settings = std::get<Settings>(result);
    EXPECT_EQ(settings.saver, c.saver) << (c.arguments.empty() ? "" : c.arguments[0]);
    // A saver's window is drawn into by the window backend alone.
    if (c.saver) {
      EXPECT_EQ(settings.video, "window");
    }
  }
}

TEST(SaverSettings, IdsThatCannotBeWindowsAreRefusedWithWhatIsAccepted) {
  // Starts with the quote that closes the value, so a source, ": '", the id and this text make the
  // whole line.
  const std::string accepted = "' is not accepted; give the id of the window to draw into, such as 0x1a00004";
  // In turn: empty, zero, a prefix without digits, hex zero, a word, a trailing space, a negative,
  // one past 0x1fffffff, and a number too large for 64 bits.
  for (const char* id : {"", "0", "0x", "0x0", "window", "0x1a00004 ", "-5", "0x20000000", "99999999999999999999999"}) {
    auto from_environment = parse({{"XSCREENSAVER_WINDOW", id}}, {});
    ASSERT_TRUE(std::holds_alternative<std::string>(from_environment)) << id;
    EXPECT_EQ(std::get<std::string>(from_environment), "XSCREENSAVER_WINDOW: '" + std::string(id) + accepted);
    auto from_argument = parse({}, {"--window-id", id});
    ASSERT_TRUE(std::holds_alternative<std::string>(from_argument)) << id;
    EXPECT_EQ(std::get<std::string>(from_argument), "--window-id: '" + std::string(id) + accepted);
  }
  // With no argument after the option there is no value to quote, so the message differs from the
  // one above.
  auto missing = parse({}, {"--window-id"});
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_EQ(std::get<std::string>(missing), "--window-id: give the id of the window to draw into, such as 0x1a00004");
}

TEST(SaverSettings, AGivenVideoBackendIsKept) {
  // No skip is needed here, since the video asked for is headless.
  auto result = parse({{"VELMORA_VIDEO", "headless"}, {"XSCREENSAVER_WINDOW", "0x400008"}}, {});
  ASSERT_TRUE(std::holds_alternative<Settings>(result));
  EXPECT_EQ(std::get<Settings>(result).video, "headless");
}

}  // namespace
}  // namespace velmora::platform
