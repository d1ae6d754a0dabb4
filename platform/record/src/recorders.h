// The kinds of recording that a VELMORA_RECORD value can name.
#pragma once

#include <memory>

#include "record_name.h"
#include "velmora/record/recorder.h"

namespace velmora::record {

// NAME.png: the last frame shown, written at finish.
std::unique_ptr<Recorder> make_last_frame_recorder(const RecordName& name, std::string temp_path);
// NAME%04d.png: every frame as its own file, written as it is shown.
std::unique_ptr<Recorder> make_numbered_recorder(const RecordName& name, std::string temp_path);
// NAME.gif: every frame with the clock's frame times, encoded as shown.
std::unique_ptr<Recorder> make_gif_recorder(const RecordName& name, std::string temp_path);
// NAME.mp4: every frame with the clock's frame times, as H.264 video.
std::unique_ptr<Recorder> make_mp4_recorder(const RecordName& name, std::string temp_path);

}  // namespace velmora::record
