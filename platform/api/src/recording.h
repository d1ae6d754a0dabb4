// The recorder of the frames shown (VELMORA_RECORD), if any, and the one
// failure of it reported so far.
#pragma once

#include <memory>
#include <string>

#include "velmora/record/recorder.h"

namespace velmora::platform {

struct Recording {
  std::unique_ptr<record::Recorder> recorder;
  std::string failure_told;
};

}  // namespace velmora::platform
