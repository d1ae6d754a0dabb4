#include <unistd.h>

#include "png_writer.h"
#include "recorders.h"

namespace velmora::record {
namespace {

class NumberedRecorder final : public Recorder {
 public:
  NumberedRecorder(RecordName name, std::string temp_path)
      : name_(std::move(name)), temp_path_(std::move(temp_path)) {}

  // Frame n always goes to file n, even after a frame that could not be written.
  bool frame(const core::Frame& frame, double, std::string& error) override {
    if (write_indexed_png(name_.path_of(next_++), temp_path_, frame, error)) return true;
    error = "VELMORA_RECORD: " + error;
    return false;
  }

  bool finish(std::string&) override { return true; }

  void abandon() noexcept override { ::unlink(temp_path_.c_str()); }

 private:
  const RecordName name_;
  const std::string temp_path_;
  long next_ = 0;
};

}  // namespace

std::unique_ptr<Recorder> make_numbered_recorder(const RecordName& name, std::string temp_path) {
  return std::make_unique<NumberedRecorder>(name, std::move(temp_path));
}

}  // namespace velmora::record
