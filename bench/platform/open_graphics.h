// Graphics opened in-process on the headless backend, as the benchmarks need it.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::bench {

// A fresh platform with the VGA mode open (640 x 480, 16 colours).
void open_vga();

// A page-sized buffer to measure the floors in.
inline std::vector<std::uint8_t> vga_page() { return std::vector<std::uint8_t>(640 * 480); }

}  // namespace velmora::bench
