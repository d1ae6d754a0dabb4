// libFuzzer entry: every failed check aborts, so the fuzzer saves the input.
#include <cstdio>
#include <cstdlib>

#include "velmora/fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto finding = velmora::fuzz::check_terminal_replies({data, size})) {
    std::fprintf(stderr, "check failed: %s\n", finding->c_str());
    std::abort();
  }
  return 0;
}
