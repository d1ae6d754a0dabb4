// The hidden files a recording keeps beside its target: the temporary file
// a frame is written to before it is renamed into place, and the lock that
// keeps a second run from recording into the same target.
#pragma once

#include <string>

namespace velmora::record {

// The longest file name a folder takes on the systems we run on.
constexpr std::size_t longest_file_name = 255;

// ".NAME.tmp-PID" in the folder of path. A NAME too long for that is cut
// and given a hash of the whole name, so the name still fits.
std::string temp_path_for(const std::string& path);
// ".NAME.lock" in the folder of path, cut in the same way.
std::string lock_path_for(const std::string& path);

// Removes the temporary files of path that runs left when they were killed:
// only names of our own pattern, only regular files, and only when the
// process whose number the name carries is gone.
void remove_stale_temps(const std::string& path);

}  // namespace velmora::record
