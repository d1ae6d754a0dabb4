/*
 * Runs the tile_fault program headless, once for each case, and compares how it ended with the
 * expected run-time error number, where 0 stands for a normal end. An empty text from
 * run_error_problem means that they agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "velmora/test_support/headless_run.h"

namespace {

using namespace velmora::test_support;

struct FaultCase {
  const char* fault;
  int status;
};

class TileFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TileFault, EndsWithTheRunTimeErrorAndItsNumber) {
  const FaultCase& c = GetParam();
  EXPECT_EQ(run_error_problem(run_headless(TILE_FAULT_PATH, {c.fault}), c.status), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TileFault,
                         ::testing::Values(FaultCase{"zero-weight", 200}, FaultCase{"too-large", 207},
                                           FaultCase{"none", 0}),
                         [](const auto& p) { return test_name_of(p.param.fault); });

}  // namespace
