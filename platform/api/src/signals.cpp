#include "signals.h"

#include <csignal>

#include "velmora/backends/backend.h"

namespace velmora::platform {
namespace {

// Interrupt, termination request, a closed terminal, quit: each ends a run
// the same way, so the recording is completed and the surface closed.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t signals_received = 0;
std::sig_atomic_t signals_taken = 0;
record::Recorder* volatile recorder_to_abandon = nullptr;

// Only sets the flag, except for the second signal, which must end at once.
extern "C" void on_signal(int number) {
  signals_received = signals_received + 1;  // all of them are blocked in here
  if (signals_received < 2) return;
  if (record::Recorder* recorder = recorder_to_abandon) recorder->abandon();
  backends::give_back_all_now();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  // Delivered with the default action as soon as this handler returns.
  raise(number);
}

}  // namespace

void install_signal_handlers(record::Recorder* recorder) {
  recorder_to_abandon = recorder;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (const int number : ending_signals) sigaddset(&action.sa_mask, number);
  action.sa_flags = SA_RESTART;
  for (const int number : ending_signals) {
    // A signal the caller chose to ignore (nohup, a background job) stays ignored.
    struct sigaction previous {};
    sigaction(number, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(number, &action, nullptr);
  }
}

bool take_signal_press() {
  if (signals_received <= signals_taken) return false;
  signals_taken = signals_received;
  return true;
}

}  // namespace velmora::platform
