// The lock a run holds on its recording's target from start to end, so that
// a second run cannot record into the same file or numbered pattern at once.
// It is a lock on a hidden file beside the target, which the holder removes
// when it ends; a run that was killed leaves the file, unlocked, and the
// next run takes it over.
#pragma once

#include <string>

namespace velmora::record {

class RecordLock {
 public:
  RecordLock() = default;
  RecordLock(RecordLock&& other) noexcept;
  RecordLock& operator=(RecordLock&&) = delete;
  ~RecordLock() { release(); }

  enum class Result { taken, held_elsewhere, failed };
  // Takes the lock of path (a lock file name); failed leaves errno's value
  // in error_number.
  Result take(const std::string& path, int& error_number);
  // Removes the lock file, then lets go of the lock.
  void release() noexcept;
  // The same from a signal handler, as the process is about to end.
  void abandon() noexcept;

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace velmora::record
