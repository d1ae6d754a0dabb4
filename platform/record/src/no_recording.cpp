// The recorder of a build without files to write (the browser build).
#include "velmora/record/recorder.h"

namespace velmora::record {

std::unique_ptr<Recorder> Recorder::open(const std::string& value, std::string& error) {
  error = "VELMORA_RECORD: '" + value + "' is not accepted; this build records nothing";
  return nullptr;
}

std::unique_ptr<Recorder> Recorder::open_in_background(const std::string& value, std::string& error) {
  return open(value, error);
}

bool Recorder::writes_mp4() { return false; }

}  // namespace velmora::record
