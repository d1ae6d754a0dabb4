// SIGINT, SIGTERM, SIGHUP (a terminal that closes) and SIGQUIT, and every
// other signal whose default would end the process from outside (SIGUSR1,
// SIGALRM, the real-time ones ...): the first counts as a key press, so the
// program ends through its own end sequence (the recording completed, the
// surface and the terminal given back); the second ends it at once.
// SIGXFSZ and SIGPIPE are ignored: the write fails and says why.
#pragma once

#include <csignal>

#include "velmora/record/recorder.h"

namespace velmora::platform {

// The recorder (or null) is abandoned when a second signal ends the program.
// Called again with the recorder once it is open.
void install_signal_handlers(record::Recorder* recorder);
// The recording the key started (or null), abandoned as well.
void set_key_recorder_to_abandon(record::Recorder* recorder);
// True once for the first signal, when it has not been taken as a key yet.
bool take_signal_press();

// While it lives, the ending signals wait: a recording opened meanwhile is
// known to the handlers before any of them runs.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

}  // namespace velmora::platform
