#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "velmora/core/printable.h"

namespace velmora::record {

std::string write_error(const std::string& path, std::string_view reason) {
  std::string message = "cannot write '";
  message += core::printable(path);
  message += "': ";
  message += reason;
  return message;
}

std::string write_error(const std::string& path, int error_number) {
  return write_error(path, std::strerror(error_number));
}

AtomicFile::AtomicFile(const Folder& folder, std::string name, std::string temp_name)
    : folder_(folder), name_(std::move(name)), temp_name_(std::move(temp_name)) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(std::string& error) {
  discard();
  if (!folder_.in_place()) return fail(error, ENOENT);
  // O_EXCL: a name left by an earlier run (or planted as a link) is removed
  // and created again, so the bytes never go through someone else's file.
  constexpr int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;  // read too: an MP4 moves its index to the front
  fd_ = ::openat(folder_.fd(), temp_name_.c_str(), flags, 0666);
  if (fd_ < 0 && errno == EEXIST && ::unlinkat(folder_.fd(), temp_name_.c_str(), 0) == 0)
    fd_ = ::openat(folder_.fd(), temp_name_.c_str(), flags, 0666);
  if (fd_ < 0) return fail(error, errno);
  error_number_ = 0;
  return true;
}

bool AtomicFile::write(std::span<const unsigned char> bytes, std::string& error) {
  if (write_raw(bytes)) return true;
  error = write_error(path(), error_number_);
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

// The new file replaces the old one, not its permissions (a private
// recording stays private); but only the user's own file says how the user
// wants it kept, not one someone else put there.
bool AtomicFile::keep_mode_of_replaced() const {
  struct stat old{};
  if (::fstatat(folder_.fd(), name_.c_str(), &old, 0) != 0 || !S_ISREG(old.st_mode) || old.st_uid != ::geteuid())
    return true;
  return ::fchmod(fd_, old.st_mode & 07777) == 0;
}

bool AtomicFile::commit(std::string& error) {
  if (fd_ < 0) return fail(error, error_number_ != 0 ? error_number_ : EBADF);
  if (!keep_mode_of_replaced() || ::fsync(fd_) != 0) return fail(error, errno);
  if (::close(std::exchange(fd_, -1)) != 0 || !rename_into_place()) {
    error_number_ = errno;
    ::unlinkat(folder_.fd(), temp_name_.c_str(), 0);
    error = write_error(path(), error_number_);
    return false;
  }
  return true;
}

// Only into the folder where the user named it: one moved or removed since
// is a failure (errno ENOENT), as a write by its name would be.
bool AtomicFile::rename_into_place() const {
  if (!folder_.in_place()) {
    errno = ENOENT;
    return false;
  }
  return ::renameat(folder_.fd(), temp_name_.c_str(), folder_.fd(), name_.c_str()) == 0;
}

void AtomicFile::discard() noexcept {
  if (fd_ < 0) return;
  ::close(std::exchange(fd_, -1));
  ::unlinkat(folder_.fd(), temp_name_.c_str(), 0);
}

bool AtomicFile::fail(std::string& error, int error_number) {
  error_number_ = error_number;
  error = write_error(path(), error_number);
  discard();
  return false;
}

bool write_whole_file(const Folder& folder, const std::string& name, const std::string& temp_name,
                      std::span<const unsigned char> bytes, std::string& error) {
  AtomicFile file(folder, name, temp_name);
  return file.open(error) && file.write(bytes, error) && file.commit(error);
}

}  // namespace velmora::record
