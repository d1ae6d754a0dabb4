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

// A TempDir that is the current folder while it lives, so that what a
// program writes by a bare name (screenshots, key recordings) lands there.
class InTempDir {
 public:
  InTempDir() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~InTempDir() { std::filesystem::current_path(previous_); }
  InTempDir(const InTempDir&) = delete;
  InTempDir& operator=(const InTempDir&) = delete;

  const TempDir& dir() const { return dir_; }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  std::filesystem::path previous_;
};

}  // namespace velmora::test_support
