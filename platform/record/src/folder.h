// The folder a recording writes in, opened once for the run: its files, its
// lock and its temporary files are made, renamed and removed through this
// descriptor, so a folder moved or removed during the run is still the one
// cleaned up, and a path swapped for another folder never gets our files.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmora::record {

class Folder {
 public:
  // folder as a name gives it ("" for the current one); prefix is what
  // messages put before a file's name, the name given up to its last '/'.
  // Null with errno's value in error_number when it cannot be opened.
  static std::shared_ptr<const Folder> open(const std::string& folder, std::string prefix, int& error_number);
  // The folder of a whole file name (its part before the last '/').
  static std::shared_ptr<const Folder> open_for(const std::string& path, int& error_number);

  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder();

  int fd() const { return fd_; }
  // A file of the folder as the user named it, for messages.
  std::string shown(std::string_view file) const { return prefix_ + std::string(file); }
  // The folder as the user named it, for messages ("." for the current one).
  const std::string& shown() const { return path_; }
  // Still reached by the name it was opened by: not moved or removed since.
  bool in_place() const;
  // Calls each with the name of every entry but "." and "..".
  void each_name(const std::function<void(std::string_view)>& each) const;

 private:
  Folder(int fd, std::string path, std::string prefix, dev_t device, ino_t inode);

  int fd_;
  std::string path_;
  std::string prefix_;
  dev_t device_;
  ino_t inode_;
};

}  // namespace velmora::record
