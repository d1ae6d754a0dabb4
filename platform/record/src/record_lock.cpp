#include "record_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace velmora::record {

RecordLock::RecordLock(RecordLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

RecordLock::Result RecordLock::take(const std::string& path, int& error_number) {
  release();
  // A holder removes the file before it lets go, so the file we locked may
  // no longer be the one under the name: then try again with the new one.
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      error_number = errno;
      return Result::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      error_number = errno;
      ::close(fd);
      return error_number == EWOULDBLOCK ? Result::held_elsewhere : Result::failed;
    }
    struct stat locked{}, named{};
    if (::fstat(fd, &locked) == 0 && ::lstat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      path_ = path;
      fd_ = fd;
      return Result::taken;
    }
    ::close(fd);
  }
}

void RecordLock::release() noexcept {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  ::close(std::exchange(fd_, -1));
}

void RecordLock::abandon() noexcept {
  if (fd_ >= 0) ::unlink(path_.c_str());
}

}  // namespace velmora::record
