// SIGINT, SIGTERM, SIGHUP (a terminal that closes) and SIGQUIT: the first
// counts as a key press, so the program ends through its own end sequence
// (the recording completed, the surface and the terminal given back); the
// second ends it at once.
#pragma once

#include "velmora/record/recorder.h"

namespace velmora::platform {

// The recorder (or null) is abandoned when a second signal ends the program.
void install_signal_handlers(record::Recorder* recorder);
// The recording the key started (or null), abandoned as well.
void set_key_recorder_to_abandon(record::Recorder* recorder);
// True once for the first signal, when it has not been taken as a key yet.
bool take_signal_press();

}  // namespace velmora::platform
