#include <gtest/gtest.h>

#include <string>

#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"

namespace {

using velmora::test_support::built_path;
using velmora::test_support::ProcessOptions;
using velmora::test_support::run_process;

struct ErrorCase {
  const char* trigger;
  int code;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.trigger; }

class KitRunError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KitRunError, EndsTheProgramWithTheErrorNumber) {
  const ErrorCase& c = GetParam();
  ProcessOptions options;
  options.args = {c.trigger};
  options.env = {{"VELMORA_VIDEO", "headless"}, {"VELMORA_FPS", "0"}};
  const auto result = run_process(built_path("tests/solids/solids_run_errors"), options);
  EXPECT_EQ(result.exit_status, c.code) << result.err;
  EXPECT_TRUE(result.err.starts_with("Runtime error " + std::to_string(c.code) + " at ")) << result.err;
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Triggers, KitRunError,
                         ::testing::Values(ErrorCase{"difference-zero-w", 200},
                                           ErrorCase{"projection-zero-w", 200},
                                           ErrorCase{"depth-key-zero-w", 200},
                                           ErrorCase{"coordinate-range", 201},
                                           ErrorCase{"index-range", 201},
                                           ErrorCase{"heap-exhausted", 203},
                                           ErrorCase{"transform-overflow", 205},
                                           ErrorCase{"multiply-overflow", 205},
                                           ErrorCase{"cross-overflow", 205},
                                           ErrorCase{"difference-overflow", 205},
                                           ErrorCase{"rounding", 207}),
                         [](const auto& p) {
                           std::string name = p.param.trigger;
                           for (char& ch : name) if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
