// The recording the recording key started, if any: its file and whether its
// failure has been told.
#pragma once

#include <memory>
#include <string>

#include "velmora/record/recorder.h"

namespace velmora::platform {

struct KeyRecording {
  std::unique_ptr<record::Recorder> recorder;
  std::string path;
  bool failed = false;  // told on stderr and in the title; the run goes on
};

}  // namespace velmora::platform
