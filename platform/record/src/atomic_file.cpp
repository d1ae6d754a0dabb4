#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace velmora::record {

std::string write_error(const std::string& path, int error_number) {
  return "cannot write '" + path + "': " + std::strerror(error_number);
}

AtomicFile::AtomicFile(std::string path, std::string temp_path)
    : path_(std::move(path)), temp_path_(std::move(temp_path)) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(std::string& error) {
  discard();
  // O_EXCL: a name left by an earlier run (or planted as a link) is removed
  // and created again, so the bytes never go through someone else's file.
  constexpr int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;  // read too: an MP4 moves its index to the front
  fd_ = ::open(temp_path_.c_str(), flags, 0666);
  if (fd_ < 0 && errno == EEXIST && ::unlink(temp_path_.c_str()) == 0)
    fd_ = ::open(temp_path_.c_str(), flags, 0666);
  if (fd_ < 0) return fail(error, errno);
  error_number_ = 0;
  return true;
}

bool AtomicFile::write(std::span<const unsigned char> bytes, std::string& error) {
  if (write_raw(bytes)) return true;
  error = write_error(path_, error_number_);
  return false;
}

bool AtomicFile::write_raw(std::span<const unsigned char> bytes) noexcept {
  if (fd_ < 0) {
    // After a failed write the file is gone; keep the reason of that failure.
    if (error_number_ == 0) error_number_ = EBADF;
    return false;
  }
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_number_ = errno;
      discard();
      return false;
    }
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
  return true;
}

bool AtomicFile::commit(std::string& error) {
  if (fd_ < 0) return fail(error, error_number_ != 0 ? error_number_ : EBADF);
  // The new file replaces the old one, not its permissions (a private
  // recording stays private).
  struct stat old{};
  if (::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd_, old.st_mode & 07777) != 0)
    return fail(error, errno);
  if (::fsync(fd_) != 0) return fail(error, errno);
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 || ::rename(temp_path_.c_str(), path_.c_str()) != 0) {
    error_number_ = errno;
    ::unlink(temp_path_.c_str());
    error = write_error(path_, error_number_);
    return false;
  }
  return true;
}

void AtomicFile::discard() noexcept {
  if (fd_ < 0) return;
  ::close(std::exchange(fd_, -1));
  ::unlink(temp_path_.c_str());
}

bool AtomicFile::fail(std::string& error, int error_number) {
  error_number_ = error_number;
  error = write_error(path_, error_number);
  discard();
  return false;
}

bool write_whole_file(const std::string& path, const std::string& temp_path,
                      std::span<const unsigned char> bytes, std::string& error) {
  AtomicFile file(path, temp_path);
  return file.open(error) && file.write(bytes, error) && file.commit(error);
}

}  // namespace velmora::record
