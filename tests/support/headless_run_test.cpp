/*
 * Tests the verdicts of run_error_problem on hand-made results, without starting a process, and
 * then run_headless with a real shell that echoes its environment.
 */
#include "velmora/test_support/headless_run.h"

#include <gtest/gtest.h>

namespace velmora::test_support {
namespace {

// Builds a result as if a process had ended; the fields not given keep their defaults, so
// timed_out is false.
ProcessResult ended(int status, std::string err, std::string out = "") {
  ProcessResult r;
  r.exit_status = status;
  r.err = std::move(err);
  r.out = std::move(out);
  return r;
}

TEST(RunErrorProblem, AcceptsOnlyTheOneLineOfThatErrorOrACleanEnd) {
  struct Case {
    const char* what;
    ProcessResult result;
    int code;
    const char* problem_starts;  // "" when accepted
  };
  // Status -1 differs from the expected 201 too, so this case also shows that the hang is reported
  // before the status.
  ProcessResult hung = ended(-1, "");
  hung.timed_out = true;
  const Case cases[] = {
      {"the error", ended(201, "Runtime error 201 at solids/x.cpp:7\n"), 201, ""},
      {"a clean end", ended(0, ""), 0, ""},
      {"another status", ended(200, "Runtime error 200 at solids/x.cpp:7\n"), 201, "exit status 200"},
      {"another number", ended(201, "Runtime error 200 at solids/x.cpp:7\n"), 201, "not one line"},
      {"a line more", ended(201, "Runtime error 201 at solids/x.cpp:7\nmore\n"), 201, "not one line"},
      {"no line end", ended(201, "Runtime error 201 at solids/x.cpp:7"), 201, "not one line"},
      {"stdout", ended(201, "Runtime error 201 at solids/x.cpp:7\n", "drawn\n"), 201, "it wrote on stdout"},
      {"stderr at a clean end", ended(0, "warning\n"), 0, "it wrote on stderr"},
      {"a hang", hung, 201, "it did not end"},
  };
  for (const Case& c : cases) {
    const std::string problem = run_error_problem(c.result, c.code);
    // Every string starts with "", so an accepted case needs the exact comparison.
    if (*c.problem_starts == '\0')
      EXPECT_EQ(problem, "") << c.what;
    else
      EXPECT_TRUE(problem.starts_with(c.problem_starts)) << c.what << ": " << problem;
  }
}

TEST(RunHeadless, RunsUnpacedWithoutAWindowAndTheSettingsOnTop) {
  const ProcessResult r = run_headless("/bin/sh", {"-c", "echo \"$VELMORA_VIDEO $VELMORA_FPS $VELMORA_SEED\""},
                                       {{"VELMORA_SEED", "7"}, {"VELMORA_FPS", "60"}});
  // VELMORA_FPS shows 60, not the default 0, as the caller's setting comes later; VELMORA_VIDEO
  // keeps its default.
  EXPECT_EQ(r.out, "headless 60 7\n");
  EXPECT_EQ(r.exit_status, 0);
}

}  // namespace
}  // namespace velmora::test_support
