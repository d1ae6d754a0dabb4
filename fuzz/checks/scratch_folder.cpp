#include "scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace velmora::fuzz {
namespace {

struct Folder {
  std::string path;
  Folder() {
    // Memory, where there is such a folder: the writers flush every file to
    // disk, which on a disk would take most of the time.
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                         : base != nullptr && *base != 0           ? base
                                                                   : "/tmp";
    std::string pattern = folder + "/velmora-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
    path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& scratch_folder() {
  static const Folder folder;
  return folder.path;
}

}  // namespace velmora::fuzz
