// The hidden files a recording keeps beside its target: the temporary file
// a frame is written to before it is renamed into place, and the lock that
// keeps a second run from recording into the same target.
#pragma once

#include <string>

#include "folder.h"

namespace velmora::record {

// The longest file name a folder takes on the systems we run on.
constexpr std::size_t longest_file_name = 255;

// ".NAME.tmp-PID" for the file NAME of a folder. A NAME too long for that is
// cut and given a hash of the whole name, so the name still fits.
std::string temp_name_for(const std::string& name);
// ".NAME.lock", cut in the same way.
std::string lock_name_for(const std::string& name);

// Removes the temporary files of NAME that runs left when they were killed:
// only names of our own pattern, only regular files, and only when the
// process whose number the name carries is gone.
void remove_stale_temps(const Folder& folder, const std::string& name);

}  // namespace velmora::record
