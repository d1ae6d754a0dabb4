// A fresh folder for a test's files, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace velmora::test_support {

class TempDir {
 public:
  TempDir();   // a new empty folder under the system's temporary folder
  ~TempDir();  // removes it recursively
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // path() / name, as a string.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace velmora::test_support
