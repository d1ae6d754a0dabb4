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

// A screen saver's options are rows of the table; a planted one is read the
// same way.
TEST(ReadArguments, AnOptionOfTheTableIsKeptWithItsValue) {
  const GivenArguments both = read_arguments("globe", {"--root", "--window-id", "0x2a"});
  EXPECT_EQ(both.outcome, Outcome::run);
  EXPECT_EQ(both.values, (std::map<std::string, std::string>{{"--root", ""}, {"--window-id", "0x2a"}}));

  const GivenArguments joined = read_arguments("globe", {"--window-id=12"});
  EXPECT_EQ(joined.outcome, Outcome::run);
  EXPECT_EQ(joined.values, (std::map<std::string, std::string>{{"--window-id", "12"}}));

  // A value left out is the saver reader's to refuse, with its own line.
  const GivenArguments missing = read_arguments("globe", {"--window-id"});
  EXPECT_EQ(missing.outcome, Outcome::run);
  EXPECT_EQ(missing.values, (std::map<std::string, std::string>{{"--window-id", ""}}));

  EXPECT_EQ(read_arguments("globe", {"--root", "x"}).refusal, stray_line);
  EXPECT_EQ(read_arguments("globe", {"--root=1"}).refusal, stray_line);  // takes no value

  std::vector<Argument> table(arguments().begin(), arguments().end());
  table.push_back({"--planted", "N", "a planted option", ArgumentAction::option});
  EXPECT_EQ(read_arguments("globe", {"--planted", "3"}, table).values.at("--planted"), "3");
  EXPECT_EQ(read_arguments("globe", {"--planted", "3"}).refusal, stray_line);
}

TEST(KeptArguments, AnOptionNotGivenIsNull) {
  keep_arguments(read_arguments("globe", {"--window-id", "7"}));
  ASSERT_NE(argument_value("--window-id"), nullptr);
  EXPECT_EQ(*argument_value("--window-id"), "7");
  EXPECT_EQ(argument_value("--root"), nullptr);
  keep_arguments({});
  EXPECT_EQ(argument_value("--window-id"), nullptr);
}

}  // namespace
}  // namespace velmora::contract
