// Opening graphics in a test, the way a program does.
#pragma once

#include <gtest/gtest.h>

#include "velmora/graphics.h"
#include "velmora/test_support/screen.h"
#include "velmora/testing.h"

namespace velmora::api_test {

// Options that differ from the defaults in one field.
inline testing::Options with_adapter(const char* adapter) {
  testing::Options options;
  options.adapter = adapter;
  return options;
}
inline testing::Options with_fps(int fps) {
  testing::Options options;
  options.fps = fps;
  return options;
}
inline testing::Options with_frames(long frames) {
  testing::Options options;
  options.frames = frames;
  return options;
}
inline testing::Options with_seed(long seed) {
  testing::Options options;
  options.seed = seed;
  return options;
}
inline testing::Options with_program(const char* program) {
  testing::Options options;
  options.program = program;
  return options;
}

inline void register_all_drivers() {
  for (const DriverImage* image : test_support::all_drivers) ASSERT_GE(registerbgidriver(image), 0);
}

// A fresh platform with every driver registered and graphics opened by detection.
inline void open_detected(testing::Options options = {}) {
  testing::reset(options);
  register_all_drivers();
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), grOk);
}

}  // namespace velmora::api_test
