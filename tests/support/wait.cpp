/*
 * Polls a condition until it holds or the guard time has passed.
 */
#include "velmora/test_support/wait.h"

#include <thread>

namespace velmora::test_support {

bool wait_for(const std::function<bool()>& happened, std::chrono::milliseconds guard,
              std::chrono::milliseconds every) {
  const auto give_up = std::chrono::steady_clock::now() + guard;
  for (;;) {
    // Tested before the deadline, so even a zero guard gives the condition one look.
    if (happened()) return true;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(every);
  }
}

}  // namespace velmora::test_support
