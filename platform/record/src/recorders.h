// The kinds of recording that a VELMORA_RECORD value can name, each
// writing in the folder the run opened, through its temporary file there.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "folder.h"
#include "record_name.h"
#include "velmora/record/recorder.h"

namespace velmora::record {

// What every recorder here shares: the folder the run opened and the
// temporary file it writes through there, which abandon removes.
class FolderRecorder : public Recorder {
 public:
  void abandon() noexcept override { ::unlinkat(folder_->fd(), temp_name_.c_str(), 0); }

 protected:
  FolderRecorder(std::shared_ptr<const Folder> folder, std::string temp_name)
      : folder_(std::move(folder)), temp_name_(std::move(temp_name)) {}

  const std::shared_ptr<const Folder> folder_;
  const std::string temp_name_;
};

// NAME.png: the last frame shown, written at finish.
std::unique_ptr<Recorder> make_last_frame_recorder(const RecordName& name, std::shared_ptr<const Folder> folder,
                                                   std::string temp_name);
// NAME%04d.png: every frame as its own file, written as it is shown.
std::unique_ptr<Recorder> make_numbered_recorder(const RecordName& name, std::shared_ptr<const Folder> folder,
                                                 std::string temp_name);
// NAME.gif: every frame with the clock's frame times, encoded as shown.
std::unique_ptr<Recorder> make_gif_recorder(const RecordName& name, std::shared_ptr<const Folder> folder,
                                            std::string temp_name);
// NAME.mp4: every frame with the clock's frame times, as H.264 video.
std::unique_ptr<Recorder> make_mp4_recorder(const RecordName& name, std::shared_ptr<const Folder> folder,
                                            std::string temp_name);

}  // namespace velmora::record
