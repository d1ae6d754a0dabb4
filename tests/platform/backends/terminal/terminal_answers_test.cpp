// The terminal's answers to what the program asks at the start, however they
// come (split, slow, overlong, cut short), are never keys; the keys typed
// after them are.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "pty_session.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::terminal_test {
namespace {

using namespace std::chrono_literals;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AnswerCase {
  const char* name;
  std::vector<std::string> reads;  // each typed 50 ms after the one before
};

const AnswerCase answer_cases[] = {
    {"split_after_its_esc", {"\x1b", "[?62;4c"}},
    {"longer_than_64_bytes", {"\x1b[?62;" + std::string(80, '1') + ";4c"}},
    {"split_in_many_reads", {"\x1b[", "?6", "2;", "4", "c"}},
    {"cut_short", {"\x1b[?62;4"}},
    {"kitty_then_attributes", {"\x1b_Gi=31;OK\x1b\\", "\x1b[?62;c"}},
};

class TerminalAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TerminalAnswers, AreNeverKeysAndTheKeysAfterThemAre) {
  test_support::TempDir dir;
  const std::string keys = dir.file("keys");
  // A terminal that tells its pixel size is asked what it draws.
  PtySession session(TERMINAL_PROBE, {80, 24, 640, 384},
                     {{"VELMORA_VIDEO", "terminal"}, {"PROBE_KEYS", keys}}, dir.file("errors"));
  ASSERT_EQ(session.failure(), "");
  ASSERT_TRUE(session.wait_for_output("\x1b[c")) << "the question never came";
  const std::size_t asked = session.output().size();
  for (const std::string& read : GetParam().reads) {
    std::this_thread::sleep_for(50ms);  // the slow terminal itself
    ASSERT_TRUE(session.type(read));
  }
  // The picture comes once the answers are in, or the wait for them is over.
  ASSERT_TRUE(session.wait_for_output("\x1b[2J", asked)) << "the picture never came";
  ASSERT_TRUE(session.type("a"));
  ASSERT_TRUE(session.type("q"));
  EXPECT_EQ(session.exit_status(), 0) << read_file(dir.file("errors"));
  EXPECT_EQ(read_file(keys), "97 0\n113 0\n");
  const auto mode = session.mode();
  ASSERT_TRUE(mode);
  EXPECT_TRUE(same_mode(*mode, session.initial_mode()));
}

INSTANTIATE_TEST_SUITE_P(Answers, TerminalAnswers, ::testing::ValuesIn(answer_cases),
                         [](const ::testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velmora::terminal_test
