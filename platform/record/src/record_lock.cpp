#include "record_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace velmora::record {

RecordLock::RecordLock(RecordLock&& other) noexcept
    : folder_(std::move(other.folder_)), name_(std::move(other.name_)), fd_(std::exchange(other.fd_, -1)) {}

RecordLock::Outcome RecordLock::take(std::shared_ptr<const Folder> folder, const std::string& name) {
  release();
  // A holder removes the file before it lets go, so the file we locked may
  // no longer be the one under the name: then try again with the new one.
  for (;;) {
    const int fd = ::openat(folder->fd(), name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      const int error_number = errno;
      struct stat st{};
      if (error_number == EACCES && ::fstatat(folder->fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          st.st_uid != ::geteuid())
        return {Result::not_ours, st.st_uid, error_number};
      return {Result::failed, 0, error_number};
    }
    struct stat locked{};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error_number = errno;
      ::fstat(fd, &locked);
      ::close(fd);
      if (error_number == EWOULDBLOCK) return {Result::held_elsewhere, locked.st_uid, error_number};
      return {Result::failed, 0, error_number};
    }
    folder_ = folder;
    name_ = name;
    fd_ = fd;
    if (still_named()) return {Result::taken};
    fd_ = -1;
    ::close(fd);
  }
}

// The name still stands for the file we locked, not for one a later run made.
bool RecordLock::still_named() const noexcept {
  struct stat locked{}, named{};
  return ::fstat(fd_, &locked) == 0 && ::fstatat(folder_->fd(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

void RecordLock::release() noexcept {
  if (fd_ < 0) return;
  if (still_named()) ::unlinkat(folder_->fd(), name_.c_str(), 0);
  ::close(std::exchange(fd_, -1));
}

void RecordLock::abandon() noexcept {
  if (fd_ >= 0 && still_named()) ::unlinkat(folder_->fd(), name_.c_str(), 0);
}

}  // namespace velmora::record
