// What a piece of code writes to the standard output and the standard error
// stream, captured apart.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

struct CapturedOutput {
  std::string out;
  std::string err;
};

template <class Code>
CapturedOutput capture_output(Code&& code) {
  std::fflush(stdout);
  std::fflush(stderr);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  std::forward<Code>(code)();
  std::fflush(stdout);
  std::fflush(stderr);
  CapturedOutput captured;
  captured.out = ::testing::internal::GetCapturedStdout();
  captured.err = ::testing::internal::GetCapturedStderr();
  return captured;
}
