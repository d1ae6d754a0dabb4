/*
 * Runs the separate lattice_soak program headless and relies on its exit status, which is 0 only
 * if heap use after the last pass equals that after the first.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "velmora/test_support/headless_run.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"

namespace {

using velmora::test_support::built_path;
using velmora::test_support::ProcessOptions;
using velmora::test_support::run_process;

TEST(LatticeSoak, HeapStaysLevelOverOneHundredThousandPasses) {
  ProcessOptions options = velmora::test_support::headless_options();
  options.args = {"100000"};
  // 75 s under AddressSanitizer on two cores; below the asan preset's limit.
  options.timeout = std::chrono::minutes(15);
  const auto result = run_process(built_path("tests/lattice/lattice_soak"), options);
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  // A shorter run could also end with status 0, so the reported pass count is checked too.
  EXPECT_NE(result.out.find("passes 100000\n"), std::string::npos) << result.out;
}

}  // namespace
