/*
 * Holds the launcher's command table and tells whether a name belongs to one of its rows. The
 * usage text does two jobs: it is handed out for display and it is parsed by names_command, so its
 * wording decides which names are known. check_stray_names in documents.cpp asks the rows in turn
 * for each command a document mentions.
 */
#include "velmora/contract/command.h"

namespace velmora::contract {
namespace {

// A new command: a row here, its case in the launcher's main, then
// `cmake --build build/release --target contract_documents`.
constexpr Command table[] = {
    {"rockfield, lattice, tumble, globe", "build (when needed) and run that program; press a key to end it",
     "its output, signals and exit status are the program's own"},
    {"test [PRESET] [CTEST ARGS...]",
     "build everything and run all tests (`ctest --preset release`); PRESET: `release` (the default), "
     "`debug` (a debug build) or `clang` (built with clang++), both treating every warning as an error, or "
     "`asan` for AddressSanitizer and UBSan (also written `--preset asan`); further arguments go to ctest, "
     "e.g. `-R record`",
     ""},
    {"bench",
     "build and run every benchmark; one row per measure: `NAME measure=X floor=Y ratio=R spread=A-B goal=G "
     "ok|SLOW` (`budget=Y` for a fixed budget); each binary runs in three processes, R is the median of their "
     "ratios, A-B their range",
     "each measure is compared with a floor measured in the same run, e.g. `putpixel measure=3.10ns "
     "floor=2.00ns ratio=1.55 spread=1.52-1.60 goal=2.00 ok`, or with a fixed budget (`budget=16.7ms`: the "
     "frame period, so many bytes a frame); a floor that is not the least the same work costs says what it "
     "is after the row. Within a process each side runs seven times, measures and floors interleaved, and "
     "its fastest run counts. Where `build/web` and Chromium are, the browser's frame rows of `./velmora web "
     "bench` follow (three rounds in one browser, printed alike); otherwise one `web_* SKIPPED:` line says "
     "why"},
    {"package",
     "build the Debian package `build/release/velmora_VERSION_ARCH.deb`: the four programs, the kits' "
     "libraries and headers, their CMake and pkg-config files and the manual pages",
     "see Installing"},
    {"web [build|test|bench]",
     "build the four programs for the browser into `build/web/site` (static files for any web server), "
     "print their sizes and serve them on 127.0.0.1 (`VELMORA_WEB_PORT`, or the first free port from 8000); "
     "`build` only builds, `test` runs the site's tests in headless Chromium, `bench` measures the page's "
     "frame pacing and, unpaced, what a shown frame costs over the wasm drawing and the wasm drawing against "
     "the native one",
     "see The browser"},
    {"fuzz [SECONDS]",
     "build the fuzz targets (clang, ASan, UBSan) in `build/fuzz` and run each for SECONDS (default 60) "
     "from its seed corpus; one line a target with its executions, executions a second and findings; fails "
     "on a finding and also, naming the target, when a fuzzer ends other than cleanly (killed, or without "
     "its statistics)",
     ""},
    {"help", "the commands, settings, keys and exit statuses: this text", ""},
    {"--version", "the launcher's version", ""},
};

}  // namespace

// The span points at the constexpr table, which has static storage, so it stays valid for the
// whole run; a new row needs no count changed here.
std::span<const Command> commands() { return table; }

// Cuts usage down to its names, then compares name with each of them whole. For "test [PRESET]
// [CTEST ARGS...]" the cut falls at offset 4 and only "test" matches; "tes" or "PRESET" does not.
bool names_command(const Command& command, std::string_view name) {
  // The names are the words before the first blank that is not after a comma.
  std::string_view names = command.usage;
  for (std::size_t at = 0; at < names.size(); ++at) {
    // A blank after a comma still belongs to the list, so "rockfield, lattice, tumble, globe"
    // stays uncut. The test for offset 0 comes first because names[at - 1] would otherwise read
    // before the text.
    if (names[at] == ' ' && (at == 0 || names[at - 1] != ',')) {
      names = names.substr(0, at);
      break;
    }
  }
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    // For the last name comma is npos, and substr then takes all that is left, so it is compared
    // like the others before the loop ends.
    if (names.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
    while (!names.empty() && names.front() == ' ') names.remove_prefix(1);
  }
  return false;
}

}  // namespace velmora::contract
