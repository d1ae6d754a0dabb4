/*
 * Holds the table of exit statuses and the test that matches a status to a row. Ranges may
 * overlap: 203 lies in 200-207 and also in the open range from 129, so a search for a single row
 * depends on the table's order.
 */
#include "velmora/contract/exit_status.h"

namespace velmora::contract {
namespace {

// A new status: a row here, then `cmake --build build/release --target contract_documents`.
constexpr ExitStatus table[] = {
    {0, 0, "0", "ended normally",
     "the program ended normally (a key, a closed window, `VELMORA_FRAMES`, or a first ending signal such as "
     "`SIGINT` or `SIGTERM`) and its recording, if any, is complete; also `--help` and `--version`"},
    {1, 1, "1", "no graphics",
     "graphics could not be opened (no display, no adapter), or a graphics call was made without it"},
    {2, 2, "2", "refused",
     "refused before the run: an argument other than `--help` or `--version`, a bad setting value, a "
     "recording place that cannot be used, files of a numbered name already there, or another run recording "
     "into the same target"},
    {74, 74, "74", "recording failed",
     "the run ended normally but its recording failed: a full disk, the file size limit, a folder moved or "
     "removed (told on stderr; the status is the same with stderr closed or a pipe no one reads)"},
    {200, 207, "200-207", "run-time error",
     "a run-time error of `lattice`, `tumble` or `globe` (\"Runtime error N at ...\"), N being the status"},
    {255, 255, "255", "kit failed", "`rockfield`'s kit ran out of memory or was misused (its status -1)"},
    {129, -1, "128 + N", "signal N",
     "ended by signal N (as a shell shows it): a second ending signal, a fault, or a signal before the "
     "program's first call of the graphics library"},
};

}  // namespace

std::span<const ExitStatus> exit_statuses() { return table; }

// A negative last leaves the range open: the row {129, -1} covers 130 and all above, while {74,
// 74} covers 74 alone. No row covers 3, so check_document would report "status 3" in a document.
bool covers(const ExitStatus& row, int status) {
  return status >= row.first && (row.last < 0 || status <= row.last);
}

}  // namespace velmora::contract
