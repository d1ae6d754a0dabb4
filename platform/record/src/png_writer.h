// PNG files of frames and of true-colour pictures, through a given temporary file.
#pragma once

#include <string>

#include "folder.h"
#include "velmora/core/frame.h"

namespace velmora::record {

// An indexed PNG (bit depth 1, 2, 4 or 8 as the colours need) with the
// frame's palette, as the file name in folder through temp_name; the error
// reads "cannot write 'PATH': REASON".
bool write_indexed_png(const Folder& folder, const std::string& name, const std::string& temp_name,
                       const core::Frame& frame, std::string& error);

}  // namespace velmora::record
