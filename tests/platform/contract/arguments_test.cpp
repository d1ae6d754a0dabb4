// What a command line asks for: the table's arguments, a stray refused in
// one line, and an option of a table of one's own with its value.
#include <gtest/gtest.h>

#include "velmora/contract/argument.h"

namespace velmora::contract {
namespace {

using Outcome = GivenArguments::Outcome;

const std::string stray_line = "globe takes no arguments; its settings are VELMORA_* variables, see globe --help";

TEST(ReadArguments, EachCommandLineGivesItsOutcome) {
  const struct {
    std::vector<std::string_view> given;
    Outcome outcome;
  } cases[] = {
      {{}, Outcome::run},
      {{"--help"}, Outcome::help},
      {{"-h"}, Outcome::help},
      {{"--version"}, Outcome::version},
      {{"--version", "--help"}, Outcome::version},  // the first wins
      {{"-h", "-h"}, Outcome::help},
      {{"x"}, Outcome::refused},
      {{"--help", "x"}, Outcome::refused},  // a stray is never passed over
      {{"-help"}, Outcome::refused},
      {{"--HELP"}, Outcome::refused},
      {{""}, Outcome::refused},
      {{"--help="}, Outcome::refused},
  };
  for (const auto& c : cases) {
    const GivenArguments read = read_arguments("globe", c.given);
    EXPECT_EQ(read.outcome, c.outcome) << (c.given.empty() ? "(none)" : c.given.front()) << " ...";
    if (c.outcome == Outcome::refused) EXPECT_EQ(read.refusal, stray_line);
    else EXPECT_EQ(read.refusal, "");
  }
}

TEST(ReadArguments, TheRefusalNamesTheProgramRun) {
  EXPECT_EQ(read_arguments("rockfield", {"--fast"}).refusal,
            "rockfield takes no arguments; its settings are VELMORA_* variables, see rockfield --help");
}

// A surface's options are rows of their own; here two planted ones.
TEST(ReadArguments, AnOptionOfTheTableIsKeptWithItsValue) {
  std::vector<Argument> table(arguments().begin(), arguments().end());
  table.push_back({"--window-id", "ID", "show in the window ID", ArgumentAction::option});
  table.push_back({"--root", "", "show on the root window", ArgumentAction::option});

  const GivenArguments both = read_arguments("globe", {"--root", "--window-id", "0x2a"}, table);
  EXPECT_EQ(both.outcome, Outcome::run);
  EXPECT_EQ(both.values, (std::map<std::string, std::string>{{"--root", ""}, {"--window-id", "0x2a"}}));

  const GivenArguments missing = read_arguments("globe", {"--window-id"}, table);
  EXPECT_EQ(missing.outcome, Outcome::refused);
  EXPECT_EQ(missing.refusal, "globe: --window-id needs ID; see globe --help");

  EXPECT_EQ(read_arguments("globe", {"--root", "x"}, table).refusal, stray_line);
}

TEST(KeptArguments, AnOptionNotGivenIsNull) {
  std::vector<Argument> table(arguments().begin(), arguments().end());
  table.push_back({"--window-id", "ID", "show in the window ID", ArgumentAction::option});
  keep_arguments(read_arguments("globe", {"--window-id", "7"}, table));
  ASSERT_NE(argument_value("--window-id"), nullptr);
  EXPECT_EQ(*argument_value("--window-id"), "7");
  EXPECT_EQ(argument_value("--root"), nullptr);
  keep_arguments({});
  EXPECT_EQ(argument_value("--window-id"), nullptr);
}

}  // namespace
}  // namespace velmora::contract
