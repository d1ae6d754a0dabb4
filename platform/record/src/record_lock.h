// The lock a run holds on its recording's target from start to end, so that
// a second run cannot record into the same file or numbered names at once.
// It is a lock on a hidden file beside the target, which the holder removes
// when it ends; a run that was killed leaves the file, unlocked, and the
// next run takes it over. The file can be read by all, so a run of another
// user in a shared folder can tell that it is held, and by whom.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "folder.h"

namespace velmora::record {

class RecordLock {
 public:
  RecordLock() = default;
  RecordLock(RecordLock&& other) noexcept;
  RecordLock& operator=(RecordLock&&) = delete;
  ~RecordLock() { release(); }

  enum class Result {
    taken,
    held_elsewhere,  // another run holds it; owner is the lock file's
    not_ours,        // another user's lock file that we may not open
    failed,          // error_number says why
  };
  struct Outcome {
    Result result;
    uid_t owner = 0;
    int error_number = 0;
  };
  // Takes the lock of the file name in folder.
  Outcome take(std::shared_ptr<const Folder> folder, const std::string& name);
  // Removes the lock file, then lets go of the lock.
  void release() noexcept;
  // The same from a signal handler, as the process is about to end.
  void abandon() noexcept;

 private:
  bool still_named() const noexcept;

  std::shared_ptr<const Folder> folder_;
  std::string name_;
  int fd_ = -1;
};

}  // namespace velmora::record
