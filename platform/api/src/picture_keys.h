// The keys that keep pictures, whichever backend reported them: a screenshot
// as PROGRAM-0000.png, and a recording as PROGRAM-0000.gif (or .mp4)
// started by one press and finished by the next, each under the first
// number free in the current folder.
#pragma once

#include <filesystem>
#include <string>

#include "state.h"

namespace velmora::platform {

void take_picture_key(State& s, backends::PictureKey key);
// A frame that reached the screen at seconds goes to the key's recording,
// if one runs.
void record_key_frame(State& s, const backends::Frame& frame, double seconds);
// Finishes the key's recording, if one runs (the end of the run).
void finish_key_recording(State& s);
// "PROGRAM - Velmora", and " - recording" while the key records.
std::string surface_title(const State& s);

// The first free name folder/PROGRAM-0000EXTENSION .. PROGRAM-9999EXTENSION;
// empty when every one is taken.
std::filesystem::path next_picture_path(const std::string& program, const std::string& extension,
                                        const std::filesystem::path& folder);

}  // namespace velmora::platform
