// The calls that can make a run wait for its surface (kbhit, getch, delay):
// the browser build leaves every function of the kits and the core out of
// its waiting machinery, which holds only while none of them calls these.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::architecture {

// "FILE:LINE" for every call of kbhit, getch or delay in the C++ sources
// under folder, comments aside.
std::vector<std::string> waiting_calls(const std::filesystem::path& folder);

}  // namespace velmora::architecture
