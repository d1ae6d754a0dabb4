// Every input a fuzzer found failing, kept as a named case. Each must now
// pass the check that caught it (and, in the sanitizer build, run clean).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {
namespace {

enum class Target { canvas_ops, poly_fill };

struct Regression {
  const char* name;
  Target target;
  std::vector<std::uint8_t> input;
};
void PrintTo(const Regression& r, std::ostream* out) { *out << r.name; }

const Regression regressions[] = {
    // fillpoly of 191 copies of one point in CGA mode 2: no edge at all left
    // the scanline's row range at INT_MIN - 1 (signed overflow).
    {"fill_of_one_repeated_point", Target::canvas_ops, {0xb6, 0xb9, 0x18, 0xbf}},
};

class FuzzRegression : public ::testing::TestWithParam<Regression> {};

TEST_P(FuzzRegression, ChecksHold) {
  const Regression& r = GetParam();
  const Finding finding =
      r.target == Target::canvas_ops ? check_canvas_ops(r.input) : check_poly_fill(r.input);
  EXPECT_FALSE(finding) << *finding;
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzRegression, ::testing::ValuesIn(regressions),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velmora::fuzz
