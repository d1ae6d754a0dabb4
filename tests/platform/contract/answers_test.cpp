// The four programs and the launcher answer --help, --version and a stray
// argument before graphics opens: nothing is recorded, no setting is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "velmora/contract/help_text.h"
#include "velmora/contract/setting.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::contract {
namespace {

using test_support::ProcessOptions;
using test_support::ProcessResult;

const char* const program_names[] = {"rockfield", "lattice", "tumble", "globe"};

// With settings that would record a frame and refuse a bad value: an
// answer that let the program start would leave a file or say so.
ProcessResult answer(const char* program, const std::vector<std::string>& args, const std::string& record) {
  ProcessOptions options;
  options.args = args;
  options.env = {{"VELMORA_VIDEO", "headless"}, {"VELMORA_FRAMES", "1"}, {"VELMORA_RECORD", record}};
  return test_support::run_process(test_support::program_path(program), options);
}

bool empty_folder(const test_support::TempDir& dir) { return std::filesystem::is_empty(dir.path()); }

class Answers : public ::testing::TestWithParam<const char*> {};

TEST_P(Answers, HelpInBothSpellingsPrintsTheUsageSettingsAndManual) {
  const std::string program = GetParam();
  for (const char* spelling : {"--help", "-h"}) {
    test_support::TempDir dir;
    const ProcessResult r = answer(GetParam(), {spelling}, dir.file("last.png"));
    EXPECT_EQ(r.exit_status, 0) << spelling;
    EXPECT_EQ(r.err, "") << spelling;
    EXPECT_TRUE(r.out.starts_with(usage_line(program) + "\n")) << r.out;
    EXPECT_TRUE(r.out.starts_with("Usage: " + program + " [-h | --help] [--version]")) << r.out;
    EXPECT_EQ(r.out, program_help(program)) << spelling;
    for (const Setting& setting : settings()) {
      const bool named = r.out.find(std::string(setting.name) + "=") != std::string::npos;
      EXPECT_EQ(named, read_in(setting, Where::desktop)) << setting.name;
    }
    EXPECT_NE(r.out.find("man 7 velmora"), std::string::npos);
    EXPECT_TRUE(empty_folder(dir)) << spelling;
  }
}

TEST_P(Answers, VersionPrintsTheNameAndTheRelease) {
  test_support::TempDir dir;
  const ProcessResult r = answer(GetParam(), {"--version"}, dir.file("last.png"));
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.out, std::string(GetParam()) + " (Velmora) " + std::string(version()) + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(empty_folder(dir));
}

TEST_P(Answers, AStrayArgumentIsRefusedInOneLineBeforeGraphicsOpens) {
  const std::string program = GetParam();
  const std::string line = program + " takes no arguments; its settings are VELMORA_* variables, see " + program +
                           " --help\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"x"}, {"--fast"}, {"--help", "x"}, {""}, {"-v"}}) {
    test_support::TempDir dir;
    const ProcessResult r = answer(GetParam(), args, dir.file("last.png"));
    EXPECT_EQ(r.exit_status, 2) << args.back();
    EXPECT_EQ(r.err, line) << args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(empty_folder(dir)) << args.back();
  }
  // The argument is told before any setting is read.
  ProcessOptions options;
  options.args = {"x"};
  options.env = {{"VELMORA_VIDEO", "headless"}, {"VELMORA_FPS", "fast"}};
  const ProcessResult r = test_support::run_process(test_support::program_path(GetParam()), options);
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err, line);
}

TEST_P(Answers, WithoutArgumentsTheProgramRunsAsEver) {
  test_support::TempDir dir;
  const ProcessResult r = answer(GetParam(), {}, dir.file("last.png"));
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(std::filesystem::exists(dir.file("last.png")));
}

INSTANTIATE_TEST_SUITE_P(Programs, Answers, ::testing::ValuesIn(program_names),
                         [](const auto& param_info) { return std::string(param_info.param); });

// The launcher is a script of the source tree: its version is the release
// the build was configured with, and its help holds the tables.
TEST(Launcher, AnswersVersionAndHelp) {
  ProcessOptions options;
  options.args = {"--version"};
  const ProcessResult version_run = test_support::run_process(VELMORA_SOURCE_DIR "/velmora", options);
  EXPECT_EQ(version_run.exit_status, 0) << version_run.err;
  EXPECT_EQ(version_run.out, "velmora (Velmora) " + std::string(version()) + "\n");

  options.args = {"help"};
  const ProcessResult help_run = test_support::run_process(VELMORA_SOURCE_DIR "/velmora", options);
  EXPECT_EQ(help_run.exit_status, 0) << help_run.err;
  EXPECT_NE(help_run.out.find(launcher_tables()), std::string::npos) << help_run.out;
}

}  // namespace
}  // namespace velmora::contract
