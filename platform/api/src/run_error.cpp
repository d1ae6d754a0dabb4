// Run-time errors and the checked real arithmetic behind them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "velmora/runtime.h"

namespace velmora {
namespace {

// The file as the source tree names it, not the build's absolute path.
std::string_view relative_file(const char* file) {
  const std::string_view path(file);
  constexpr std::string_view root = VELMORA_SOURCE_DIR "/";
  return path.starts_with(root) ? path.substr(root.size()) : path;
}

}  // namespace

// The exit handler finishes the recording and closes the surface.
void RunError(int code, source_location where) {
  const std::string_view file = relative_file(where.file_name());
  std::fprintf(stderr, "Runtime error %d at %.*s:%u\n", code, static_cast<int>(file.size()),
               file.data(), static_cast<unsigned>(where.line()));
  std::fflush(stderr);
  std::exit(code);
}

std::int32_t detail::round_real_at_limits(double x, source_location where) {
  constexpr double limit = 2147483648.0;  // 2^31
  const double rounded = std::round(x);
  // 2147483647.5 and above are below the limit but round out of range.
  if (std::isnan(x) || std::fabs(x) >= limit || rounded >= limit) {
    RunError(InvalidFloatingPointOperation, where);
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace velmora
