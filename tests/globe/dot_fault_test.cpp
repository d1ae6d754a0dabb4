#include <gtest/gtest.h>

#include <string>

#include "velmora/test_support/process.h"

namespace {

using namespace velmora::test_support;

struct FaultCase {
  const char* fault;
  int status;
};

class DotFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DotFault, EndsWithTheRunTimeErrorAndItsNumber) {
  const FaultCase& c = GetParam();
  ProcessOptions options;
  options.args = {c.fault};
  options.env = {{"VELMORA_VIDEO", "headless"}, {"VELMORA_FPS", "0"}};
  const ProcessResult r = run_process(DOT_FAULT_PATH, options);
  EXPECT_EQ(r.exit_status, c.status) << r.err;
  if (c.status == 0)
    EXPECT_EQ(r.err, "");
  else
    EXPECT_EQ(r.err.rfind("Runtime error " + std::to_string(c.status) + " ", 0), 0u) << r.err;
}

// A screen coordinate of 32767 is still a 16-bit value, one more is not.
INSTANTIATE_TEST_SUITE_P(Cases, DotFault,
                         ::testing::Values(FaultCase{"index-0", 201}, FaultCase{"index-71", 201},
                                           FaultCase{"colour-minus-1", 201}, FaultCase{"colour-65536", 201},
                                           FaultCase{"x-at-16-bit-limit", 0}, FaultCase{"x-beyond-16-bits", 201},
                                           FaultCase{"y-at-16-bit-limit", 0},
                                           FaultCase{"y-beyond-16-bits", 201},
                                           FaultCase{"too-large-to-round", 207}, FaultCase{"none", 0}),
                         [](const auto& p) {
                           std::string name = p.param.fault;
                           for (char& ch : name) ch = ch == '-' ? '_' : ch;
                           return name;
                         });

}  // namespace
