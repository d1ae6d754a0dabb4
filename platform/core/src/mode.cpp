/*
 * Keeps one constant table of modes per driver number and answers lookups in them. modes_of picks
 * the table and the two other lookups go through it, so a driver without a table yields an empty
 * span there and a null pointer from them. The tables have static storage, so returned spans and
 * pointers stay valid.
 */
#include "velmora/core/mode.h"

#include <array>

namespace velmora::core {
namespace {

// A pixel's height over its width on a 4:3 monitor that the mode fills.
constexpr double aspect_of(int width, int height) { return 0.75 * width / height; }

// The aspect is derived from the size, so no table row can contradict it: 320x200 gives 0.75 * 320
// / 200 = 1.2.
constexpr Mode make(int driver, int number, int width, int height, int colors, int pages,
                    const char* name) {
  return Mode{driver, number, width, height, colors, pages, aspect_of(width, height), name};
}

// find_mode uses the mode number as an index, so here and in the tables below each entry's number
// must equal its position.
constexpr std::array cga_modes{
    make(1, 0, 320, 200, 4, 1, "CGA 320x200 (0)"),
    make(1, 1, 320, 200, 4, 1, "CGA 320x200 (1)"),
    make(1, 2, 320, 200, 4, 1, "CGA 320x200 (2)"),
    make(1, 3, 320, 200, 4, 1, "CGA 320x200 (3)"),
    make(1, 4, 640, 200, 2, 1, "CGA 640x200"),
};
constexpr std::array ega_modes{
    make(3, 0, 640, 200, 16, 4, "EGA 640x200"),
    make(3, 1, 640, 350, 16, 2, "EGA 640x350"),
};
constexpr std::array ibm8514_modes{
    make(6, 0, 640, 480, 256, 1, "IBM8514 640x480"),
    make(6, 1, 1024, 768, 256, 1, "IBM8514 1024x768"),
};
constexpr std::array herc_modes{
    make(7, 0, 720, 348, 2, 2, "HERC 720x348"),
};
constexpr std::array att_modes{
    make(8, 0, 320, 200, 4, 1, "ATT 320x200 (0)"),
    make(8, 1, 320, 200, 4, 1, "ATT 320x200 (1)"),
    make(8, 2, 320, 200, 4, 1, "ATT 320x200 (2)"),
    make(8, 3, 320, 200, 4, 1, "ATT 320x200 (3)"),
    make(8, 4, 640, 200, 2, 1, "ATT 640x200"),
    make(8, 5, 640, 400, 2, 1, "ATT 640x400"),
};
constexpr std::array vga_modes{
    make(9, 0, 640, 200, 16, 4, "VGA 640x200"),
    make(9, 1, 640, 350, 16, 2, "VGA 640x350"),
    make(9, 2, 640, 480, 16, 1, "VGA 640x480"),
};
constexpr std::array pc3270_modes{
    make(10, 0, 720, 350, 2, 1, "PC3270 720x350"),
};

}  // namespace

std::span<const Mode> modes_of(int driver) {
  switch (driver) {
    case 1: return cga_modes;
    case 3: return ega_modes;
    case 6: return ibm8514_modes;
    case 7: return herc_modes;
    case 8: return att_modes;
    case 9: return vga_modes;
    case 10: return pc3270_modes;
    default: return {};
  }
}

const Mode* find_mode(int driver, int number) {
  const auto modes = modes_of(driver);
  if (number < 0 || number >= static_cast<int>(modes.size())) return nullptr;
  return &modes[static_cast<std::size_t>(number)];
}

const Mode* detected_mode(int driver) {
  const Mode* best = nullptr;
  for (const Mode& mode : modes_of(driver)) {
    // The strict comparison keeps the earlier mode on a tie. For driver 1, mode 4 wins with 128000
    // pixels against 64000.
    if (best == nullptr || mode.width * mode.height > best->width * best->height) best = &mode;
  }
  return best;
}

}  // namespace velmora::core
