#pragma once

#include <spawn.h>

namespace velmora::test_support {

// Spawn attributes that start a child with default handling of the ending
// signals and nothing blocked, so a shell or runner that ignores SIGINT (a
// background job, say) does not pass that on and a run can still be ended.
class DefaultSignals {
 public:
  DefaultSignals();
  ~DefaultSignals();
  DefaultSignals(const DefaultSignals&) = delete;
  DefaultSignals& operator=(const DefaultSignals&) = delete;

  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace velmora::test_support
