/*
 * Runs the separate dot_fault program once for each case and compares how it ended with the
 * expected status. A child process is needed because a run-time error ends the program that raises
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "velmora/test_support/headless_run.h"

namespace {

using namespace velmora::test_support;

struct FaultCase {
  // Passed to the program as its only argument, and turned into the test's name by test_name_of.
  const char* fault;
  // The run-time error number, or 0 when the run must end normally.
  int status;
};

class DotFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DotFault, EndsWithTheRunTimeErrorAndItsNumber) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(run_error_problem(run_headless(DOT_FAULT_PATH, {c.fault}), c.status), "");
}

// A screen coordinate of 32767 is still a 16-bit value, one more is not.
INSTANTIATE_TEST_SUITE_P(Cases, DotFault,
                         ::testing::Values(FaultCase{"index-0", 201}, FaultCase{"index-71", 201},
                                           FaultCase{"colour-minus-1", 201}, FaultCase{"colour-65536", 201},
                                           FaultCase{"x-at-16-bit-limit", 0}, FaultCase{"x-beyond-16-bits", 201},
                                           FaultCase{"y-at-16-bit-limit", 0},
                                           FaultCase{"y-beyond-16-bits", 201},
                                           FaultCase{"too-large-to-round", 207}, FaultCase{"none", 0}),
                         [](const auto& p) { return test_name_of(p.param.fault); });

}  // namespace
