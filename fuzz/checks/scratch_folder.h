// A folder of the fuzz process's own for the files the writers' checks
// write and read back, in memory where it can be; removed when the process
// ends.
#pragma once

#include <string>

namespace velmora::fuzz {

// The folder, made at the first call.
const std::string& scratch_folder();

}  // namespace velmora::fuzz
