#include "signals.h"

#include <csignal>
#include <vector>

#include "velmora/backends/backend.h"

namespace velmora::platform {
namespace {

// Interrupt, termination request, a closed terminal, quit: each ends a run
// the same way, so the recording is completed and the surface closed.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Others whose default would end the process on the spot, leaving the
// terminal raw and the recording's files behind: they end a run as SIGTERM
// does, unless someone (a sanitizer, a backend) handles them already.
constexpr int requests_to_end[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// A file grown past its limit and a pipe with no reader are failed writes,
// told as such, not ends of the run.
constexpr int write_failures[] = {SIGXFSZ, SIGPIPE};

volatile std::sig_atomic_t signals_received = 0;
std::sig_atomic_t signals_taken = 0;
record::Recorder* volatile recorder_to_abandon = nullptr;
record::Recorder* volatile key_recorder_to_abandon = nullptr;

// The signals that end a run: the four, the requests and the real-time ones.
sigset_t all_ending() {
  sigset_t set;
  sigemptyset(&set);
  for (const int number : ending_signals) sigaddset(&set, number);
  for (const int number : requests_to_end) sigaddset(&set, number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) sigaddset(&set, number);
  return set;
}

// Only sets the flag, except for the second signal, which must end at once.
extern "C" void on_signal(int number) {
  signals_received = signals_received + 1;  // all of them are blocked in here
  if (signals_received < 2) return;
  if (record::Recorder* recorder = recorder_to_abandon) recorder->abandon();
  if (record::Recorder* recorder = key_recorder_to_abandon) recorder->abandon();
  backends::give_back_all_now();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  // Delivered with the default action as soon as this handler returns.
  raise(number);
}

void set_when(int number, const struct sigaction& action, bool only_over_default) {
  struct sigaction previous {};
  sigaction(number, nullptr, &previous);
  // A signal the caller chose to ignore (nohup, a background job) stays ignored.
  if (previous.sa_handler == SIG_IGN) return;
  if (only_over_default && previous.sa_handler != SIG_DFL && previous.sa_handler != action.sa_handler) return;
  sigaction(number, &action, nullptr);
}

}  // namespace

void install_signal_handlers(record::Recorder* recorder) {
  recorder_to_abandon = recorder;
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_mask = all_ending();
  action.sa_flags = SA_RESTART;
  for (const int number : ending_signals) set_when(number, action, false);
  for (const int number : requests_to_end) set_when(number, action, true);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) set_when(number, action, true);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int number : write_failures) set_when(number, ignore, true);
}

void set_key_recorder_to_abandon(record::Recorder* recorder) { key_recorder_to_abandon = recorder; }

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t ending = all_ending();
  sigprocmask(SIG_BLOCK, &ending, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

bool take_signal_press() {
  if (signals_received <= signals_taken) return false;
  signals_taken = signals_received;
  return true;
}

}  // namespace velmora::platform
