/*
 * Fills the spawn attributes once in the constructor and frees them in the destructor, so the
 * pointer from get() is good only while the object lives.
 */
#include "velmora/test_support/default_signals.h"

#include <signal.h>

#include <initializer_list>

namespace velmora::test_support {

DefaultSignals::DefaultSignals() {
  posix_spawnattr_init(&attributes_);
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attributes_, &defaults);
  posix_spawnattr_setsigmask(&attributes_, &empty);
  // posix_spawn ignores both sets unless their flags are given here.
  posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

DefaultSignals::~DefaultSignals() { posix_spawnattr_destroy(&attributes_); }

}  // namespace velmora::test_support
