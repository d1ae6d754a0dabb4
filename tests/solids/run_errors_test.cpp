/*
 * Runs the trigger program once for each error case and checks that it ends with the expected
 * run-time error number. A separate process is needed because such an error ends the program it
 * occurs in.
 */
#include <gtest/gtest.h>

#include <string>

#include "velmora/test_support/headless_run.h"
#include "velmora/test_support/program_path.h"

namespace {

using namespace velmora::test_support;

struct ErrorCase {
  const char* trigger;
  int code;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.trigger; }

class KitRunError : public ::testing::TestWithParam<ErrorCase> {};

// run_error_problem describes what is wrong with the result; an empty text means that the run
// ended as expected.
TEST_P(KitRunError, EndsTheProgramWithTheErrorNumber) {
  const ErrorCase& c = GetParam();
  const auto result = run_headless(built_path("tests/solids/solids_run_errors"), {c.trigger});
  EXPECT_EQ(run_error_problem(result, c.code), "");
}

// The names must match the trigger table exactly. A coordinate of 40000 can still be rounded and
// fails the range check with 201, while 3e9 already fails in the rounding with 207. Test names may
// not contain hyphens, hence test_name_of.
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
                         [](const auto& p) { return test_name_of(p.param.trigger); });

}  // namespace
