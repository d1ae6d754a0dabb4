// Where no display opens and the terminal cannot show the picture either,
// the one line says why and offers only what can work from there.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "pty_session.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::terminal_test {
namespace {

using namespace std::chrono_literals;

// The start of the offer to show the picture in the terminal; both tests require that it is
// absent.
constexpr const char* terminal_offer = "VELMORA_VIDEO=terminal to show";

// A file that cannot be opened gives an empty string, so the searches for expected words fail.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(NoDisplayAdvice, ADumbTerminalIsNotOfferedAndSaysWhy) {
  test_support::TempDir dir;
  // No VELMORA_VIDEO is set, so the program itself finds that neither a window nor the terminal
  // will do. Its errors go to a file, apart from what it writes to the terminal.
  PtySession session(test_support::program_path("globe"), {80, 24}, {{"TERM", "dumb"}}, dir.file("errors"));
  ASSERT_EQ(session.failure(), "");
  // This waits for the program to end, so the error file is complete when it is read next.
  EXPECT_EQ(session.exit_status(), 1);
  const std::string said = read_file(dir.file("errors"));
  EXPECT_NE(said.find("velmora: no window could be opened"), std::string::npos) << said;
  EXPECT_NE(said.find("the terminal cannot show it (TERM=dumb cannot place the cursor)"), std::string::npos) << said;
  EXPECT_EQ(said.find(terminal_offer), std::string::npos) << said;
  // The headless way needs no terminal and must still be offered.
  EXPECT_NE(said.find("VELMORA_VIDEO=headless"), std::string::npos) << said;
}

TEST(NoDisplayAdvice, TheTerminalAskedForWithoutOneIsNotOfferedAgain) {
  // Standard input from /dev/null, standard output a pipe.
  test_support::ProcessOptions options;
  options.env = {{"VELMORA_VIDEO", "terminal"}};
  options.timeout = 60s;
  const auto result = test_support::run_process(test_support::program_path("globe"), options);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.err.find("the terminal cannot show it (standard input and output are not both a terminal)"),
            std::string::npos)
      << result.err;
  // The variable was already set to this for the run, so offering it again would lead back to the
  // same error.
  EXPECT_EQ(result.err.find(terminal_offer), std::string::npos) << result.err;
}

}  // namespace
}  // namespace velmora::terminal_test
