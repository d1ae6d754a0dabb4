/*
 * Writes each frame at once to an indexed PNG of its own, named by a running number, so finishing
 * has nothing left to do. All frames go through the same temporary name, one after another.
 */
#include "png_writer.h"
#include "recorders.h"

namespace velmora::record {
namespace {

class NumberedRecorder final : public FolderRecorder {
 public:
  NumberedRecorder(RecordName name, std::shared_ptr<const Folder> folder, std::string temp_name)
      : FolderRecorder(std::move(folder), std::move(temp_name)), name_(std::move(name)) {}

  // Frame n always goes to file n, even after a frame that could not be written.
  bool frame(const core::Frame& frame, double, std::string& error) override {
    // The number advances while the arguments are evaluated, before the write can fail, so a
    // failure leaves a gap.
    if (write_indexed_png(*folder_, name_.file_of(next_++), temp_name_, frame, error)) return true;
    error = "VELMORA_RECORD: " + error;
    return false;
  }

  bool finish(std::string&) override { return true; }

 private:
  const RecordName name_;
  long next_ = 0;
};

}  // namespace

std::unique_ptr<Recorder> make_numbered_recorder(const RecordName& name, std::shared_ptr<const Folder> folder,
                                                 std::string temp_name) {
  return std::make_unique<NumberedRecorder>(name, std::move(folder), std::move(temp_name));
}

}  // namespace velmora::record
