// The VELMORA_* settings, one row each: the parser checks values by its row,
// and --help, the launcher's help, the manual page and README are written
// from the same rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmora::contract {

// Where a setting is read: by the programs on the desktop, in a page, in
// both, or only by the launcher (./velmora web).
enum class Where { desktop, page, both, launcher };

// How the parser checks a value.
enum class Check {
  choice,  // one of the names in values
  number,  // a whole number, digits only, from smallest to largest
  flag,    // 0 or 1
  text,    // any text; the part that uses it judges it
};

struct Setting {
  std::string_view name;
  std::string_view values;    // the forms in help, e.g. "window|terminal|headless", "N", "0|1"
  std::string_view fallback;  // the default, in words
  std::string_view help;      // one line; `code` marks literal text
  Where where;
  Check check;
  std::string_view accepted;  // what a refusal says to give instead
  std::int64_t smallest = 0;  // Check::number only
  std::int64_t largest = 0;
};

// Every setting, in the order the documents list them.
std::span<const Setting> settings();

// The row of name, or nullptr.
const Setting* find_setting(std::string_view name, std::span<const Setting> table = settings());

// Whether a program run on the desktop or in a page reads the setting.
bool read_in(const Setting& setting, Where run);

// The setting a run reads whose name is closest to name (fewest letters
// added, removed or changed; the first in the table on a tie).
const Setting& nearest_setting(std::string_view name, Where run,
                               std::span<const Setting> table = settings());

}  // namespace velmora::contract
