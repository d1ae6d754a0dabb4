/*
 * Describes the environment variables in one table: the wording for the documents together with
 * the kind of check, the expected values and the range for numbers. Lookups take the rows as a
 * span, so they work on this table or on another. An exact search answers with a pointer or null,
 * while the nearest-name search measures spelling distance over the rows that a given kind of run
 * reads and answers with a row.
 */
#include "velmora/contract/setting.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace velmora::contract {
namespace {

// The upper bounds for numbers: VELMORA_FPS has to fit 32 bits, while frame counts and seconds may
// use all 64.
constexpr std::int64_t largest_int = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t largest_count = std::numeric_limits<std::int64_t>::max();

// A new setting: a row here (desktop, page or both), its field in the
// parser, then `cmake --build build/release --target contract_documents`.
constexpr Setting table[] = {
    {"VELMORA_VIDEO", "window|terminal|headless",
     "`window`, or the terminal where no display opens",
     "where frames are shown: an SDL2 window, the terminal's cells, or nowhere (tests, recording)",
     Where::desktop, Check::choice, ""},
    {"VELMORA_ADAPTER", "vga|cga|ega|ibm8514|herc|att|pc3270|none", "`vga`",
     "the adapter that detection finds; `none`: no adapter, so opening graphics fails", Where::both,
     Check::choice, "cga, ega, ibm8514, herc, att, vga, pc3270 or none"},
    {"VELMORA_FPS", "N", "`60`", "frames a second the run is paced to; `0` never waits", Where::both,
     Check::number, "a whole number of frames a second, 0 or more (0: never wait)", 0, largest_int},
    {"VELMORA_FRAMES", "N", "no limit", "end as if a key were pressed after N frames", Where::both,
     Check::number, "a whole number of frames to show, 0 or more", 0, largest_count},
    {"VELMORA_RECORD", "FILE.png|NAME%04d.png|FILE.gif|FILE.mp4", "no recording",
     "record the frames shown: the last one, every one numbered from 0, an animated GIF, or an MP4 video "
     "(when built with libavformat and libavcodec)",
     Where::desktop, Check::text, ""},
    {"VELMORA_SEED", "N", "the clock",
     "the clock's seconds the programs seed their random numbers with: the same N gives the same run",
     Where::both, Check::number, "a whole number of seconds, 0 or more", 0, largest_count},
    {"VELMORA_SCALE", "0|1..16", "`0`",
     "window pixels per screen pixel; `0` picks the largest size within 80% of the desktop; a scale larger "
     "than the desktop is reduced to one that fits",
     Where::desktop, Check::number,
     "a whole number of window pixels per screen pixel from 1 to 16 (0: the largest that fits)", 0, 16},
    {"VELMORA_FULLSCREEN", "0|1", "`0`", "`1` fills the screen", Where::desktop, Check::flag,
     "0 (a window) or 1 (the whole screen)"},
    {"VELMORA_ASPECT", "1|0", "`1`",
     "`1` shows pixels in the shape they had on their monitor; `0` shows them square", Where::both,
     Check::flag, "1 (pixels in the shape they had on their monitor) or 0 (square pixels)"},
    {"VELMORA_KEY_RECORDING", "gif|mp4", "`gif`",
     "what the recording key (Ctrl+Alt+F5, Ctrl+F6) writes: an animated GIF, or an MP4 video when built with "
     "libavformat and libavcodec",
     Where::desktop, Check::choice, ""},
    {"VELMORA_PRESENT_TIMES", "FILE", "none",
     "the window writes the clock, the CPU time and the window pixels written of every frame it shows to "
     "FILE, a line each (for measuring)",
     Where::desktop,
     Check::text, ""},
    {"VELMORA_WEB_PORT", "N", "the first free port from 8000",
     "the port `./velmora web` serves the site on, on 127.0.0.1 only", Where::launcher, Check::number,
     "a port from 1 to 65535 (unset: the first free one from 8000)", 1, 65535},
};

// Letters added, removed or changed to turn one name into the other.
std::size_t edit_distance(std::string_view from, std::string_view to) {
  // One row of the usual distance table is enough, as each new row depends only on the one before.
  // After round i, row[j] is the cost of turning the first i letters of from into the first j of
  // to.
  std::vector<std::size_t> row(to.size() + 1);
  // From an empty start, j letters cost j additions.
  for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      // Saved before it is overwritten, because the next column needs the old value as its
      // diagonal.
      const std::size_t above = row[j];
      // The cheapest of removing a letter, adding one, or keeping or changing one. From "FSP" to
      // "FPS" the row goes 0 1 2 3, 1 0 1 2, 2 1 1 1, 3 2 1 2, so two swapped letters cost 2.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[to.size()];
}

}  // namespace

std::span<const Setting> settings() { return table; }

// The pointer leads into the rows passed in, so it is good for as long as they are.
const Setting* find_setting(std::string_view name, std::span<const Setting> rows) {
  for (const Setting& setting : rows) {
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

// A launcher row matches only when run is Where::launcher, which keeps it out of desktop and page
// runs.
bool read_in(const Setting& setting, Where run) { return setting.where == Where::both || setting.where == run; }

// For VELMORA_FSP on the desktop this finds VELMORA_FPS at distance 2. There is no limit on the
// distance, so a name unlike all of them still gets an answer.
const Setting& nearest_setting(std::string_view name, Where run, std::span<const Setting> rows) {
  const Setting* nearest = nullptr;
  std::size_t best = std::numeric_limits<std::size_t>::max();
  for (const Setting& setting : rows) {
    if (!read_in(setting, run)) continue;
    const std::size_t distance = edit_distance(name, setting.name);
    // Strictly less, so the earlier row wins a tie.
    if (distance < best) {
      best = distance;
      nearest = &setting;
    }
  }
  // Falls back to the first row when none is read in this run, so rows must not be empty.
  return nearest != nullptr ? *nearest : rows.front();
}

}  // namespace velmora::contract
