// Finds binaries built in the same build folder as the running test.
#pragma once

#include <string>

namespace velmora::test_support {

// The build folder this test binary belongs to, e.g. /work/main/build/release.
std::string build_dir();
// A program's binary: build_dir()/NAME/NAME (rockfield, lattice, tumble, globe).
std::string program_path(const char* name);
// Any built file, by its path relative to build_dir().
std::string built_path(const std::string& relative);

}  // namespace velmora::test_support
