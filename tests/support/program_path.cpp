/*
 * Builds paths below the build directory compiled in as VELMORA_BINARY_DIR; a program named tumble
 * is looked for at tumble/tumble there.
 */
#include "velmora/test_support/program_path.h"

namespace velmora::test_support {

std::string build_dir() { return VELMORA_BINARY_DIR; }

std::string program_path(const char* name) {
  return build_dir() + "/" + name + "/" + name;
}

std::string built_path(const std::string& relative) { return build_dir() + "/" + relative; }

}  // namespace velmora::test_support
