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

bool write_png_rgb(const std::string& path, int, int, const unsigned char*, std::string& error) {
  error = "cannot write '" + path + "': this build writes no files";
  return false;
}

}  // namespace velmora::record
