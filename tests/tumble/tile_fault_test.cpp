/*
 * Starts the program at TILE_FAULT_PATH once per fault name, headless, and checks its exit status
 * and error output.
 */
#include <gtest/gtest.h>

#include <string>

#include "velmora/test_support/process.h"

namespace {

using namespace velmora::test_support;

struct FaultCase {
  const char* fault;
  int status;
};

class TileFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TileFault, EndsWithTheRunTimeErrorAndItsNumber) {
  const FaultCase& c = GetParam();
  ProcessOptions options;
  options.args = {c.fault};
  options.env = {{"VELMORA_VIDEO", "headless"}, {"VELMORA_FPS", "0"}};
  const ProcessResult r = run_process(TILE_FAULT_PATH, options);
  EXPECT_EQ(r.exit_status, c.status) << r.err;
  // A clean run must print nothing. Otherwise rfind with position 0 matches only at the start, so
  // status 200 needs output that begins with "Runtime error 200 ".
  if (c.status == 0)
    EXPECT_EQ(r.err, "");
  else
    EXPECT_EQ(r.err.rfind("Runtime error " + std::to_string(c.status) + " ", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, TileFault,
                         ::testing::Values(FaultCase{"zero-weight", 200}, FaultCase{"too-large", 207},
                                           FaultCase{"none", 0}),
                         [](const auto& p) {
                           std::string name = p.param.fault;
                           // Test names may hold letters, digits and underscores, so zero-weight
                           // becomes zero_weight.
                           for (char& ch : name) ch = ch == '-' ? '_' : ch;
                           return name;
                         });

}  // namespace
