/*
 * Stores each frame over the one before, whatever its time, and leaves all encoding to finish,
 * which writes the one still held as a PNG.
 */
#include "png_writer.h"
#include "recorders.h"
#include "stored_frame.h"

namespace velmora::record {
namespace {

class LastFrameRecorder final : public FolderRecorder {
 public:
  LastFrameRecorder(std::shared_ptr<const Folder> folder, std::string name, std::string temp_name)
      : FolderRecorder(std::move(folder), std::move(temp_name)), name_(std::move(name)) {}

  bool frame(const core::Frame& frame, double, std::string&) override {
    last_.assign(frame);
    have_frame_ = true;
    return true;
  }

  bool finish(std::string& error) override {
    // The file is written on the first call only; later calls return the same result from
    // finish_error_.
    if (!finished_) {
      finished_ = true;
      // A run without frames writes nothing and still succeeds, since finish_error_ stays empty.
      if (have_frame_ && !write_indexed_png(*folder_, name_, temp_name_, last_.view(), finish_error_))
        finish_error_ = "VELMORA_RECORD: " + finish_error_;
    }
    error = finish_error_;
    return finish_error_.empty();
  }

 private:
  const std::string name_;
  StoredFrame last_;
  bool have_frame_ = false;
  bool finished_ = false;
  std::string finish_error_;
};

}  // namespace

std::unique_ptr<Recorder> make_last_frame_recorder(const RecordName& name, std::shared_ptr<const Folder> folder,
                                                   std::string temp_name) {
  return std::make_unique<LastFrameRecorder>(std::move(folder), name.file, std::move(temp_name));
}

}  // namespace velmora::record
