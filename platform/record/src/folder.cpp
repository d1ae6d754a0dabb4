/*
 * Opens a directory once and records its device and inode, which in_place later compares with
 * whatever the path then reaches. The descriptor stays open until the last shared owner lets go.
 */
#include "folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace velmora::record {

std::shared_ptr<const Folder> Folder::open(const std::string& folder, std::string prefix, int& error_number) {
  const std::string path = folder.empty() ? "." : folder;
  // O_PATH: a folder we may write in but not list is still a place to record.
  const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat st{};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    // Read before close, which may overwrite errno.
    error_number = errno;
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  return std::shared_ptr<const Folder>(new Folder(fd, path, std::move(prefix), st.st_dev, st.st_ino));
}

std::shared_ptr<const Folder> Folder::open_for(const std::string& path, int& error_number) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return open("", "", error_number);
  // The max keeps the root: "/a.gif" has its slash at 0 and opens "/", not "", which would mean
  // the current folder.
  return open(path.substr(0, std::max<std::size_t>(slash, 1)), path.substr(0, slash + 1), error_number);
}

Folder::Folder(int fd, std::string path, std::string prefix, dev_t device, ino_t inode)
    : fd_(fd), path_(std::move(path)), prefix_(std::move(prefix)), device_(device), inode_(inode) {}

Folder::~Folder() { ::close(fd_); }

bool Folder::in_place() const {
  struct stat now{};
  // The descriptor still held keeps the inode number from being reused, so a match means the same
  // folder.
  return ::stat(path_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_;
}

void Folder::each_name(const std::function<void(std::string_view)>& each) const {
  // An O_PATH descriptor cannot be read, so "." is opened again for listing; where that is
  // refused, no name is reported.
  const int listing = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") each(name);
  }
  ::closedir(dir);
}

}  // namespace velmora::record
