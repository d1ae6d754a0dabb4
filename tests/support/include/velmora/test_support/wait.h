// Waiting for an event a test needs: a window mapped, a file written, a
// window gone. The limit is only a guard against a hang, never a measure.
#pragma once

#include <chrono>
#include <functional>

namespace velmora::test_support {

// Generous for anything a test waits for on a loaded two-core machine:
// under AddressSanitizer a window shows within seconds and a program's run
// in a test ends within twenty; longer runs set their own guard.
inline constexpr std::chrono::seconds hang_guard{300};

// Asks `happened` every `every` until it is true (then true) or the guard is
// over (then false: the caller says which event never came). A question
// that starts a process asks less often, not to load the machine it waits on.
bool wait_for(const std::function<bool()>& happened, std::chrono::milliseconds guard = hang_guard,
              std::chrono::milliseconds every = std::chrono::milliseconds(5));

}  // namespace velmora::test_support
