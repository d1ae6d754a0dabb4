// Standard input, output and error, each open from the process's first
// moment: one that was closed is opened on /dev/null, so no file, lock or
// display connection is ever given its number and then written to as if it
// were stderr.
#pragma once

namespace velmora::platform {

// Also done before main; calling it is what links that in.
void keep_standard_streams_open();

}  // namespace velmora::platform
