/*
 * Creates a uniquely named directory on construction and removes it with its contents on
 * destruction.
 */
#include "velmora/test_support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>

#include <stdexcept>
#include <system_error>

namespace velmora::test_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code to fill, remove_all reports failure there and does not throw a filesystem
  // error out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace velmora::test_support
