/*
 * Turns named text values into checked Settings, or into one message with the lines of what was
 * refused. The process environment and a page's query are both brought to the same kind of map,
 * from which parse_settings keeps the names its run reads. A Reader then looks each one up,
 * converts it and gathers refusals; a fallback stands in for a bad value so that the reading can
 * go on to the next. On the desktop the screen saver's window is settled last, because it may
 * replace the video chosen before.
 */
#include "settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "saver_arguments.h"
#include "velmora/backends/backend.h"
#include "velmora/core/printable.h"
#include "velmora/record/recorder.h"

extern char** environ;

namespace velmora::platform {
namespace {

using contract::Setting;
using contract::Where;

struct AdapterName {
  std::string_view name;
  int driver;
};

constexpr std::array adapters{
    AdapterName{"cga", 1},  AdapterName{"ega", 3}, AdapterName{"ibm8514", 6},
    AdapterName{"herc", 7}, AdapterName{"att", 8}, AdapterName{"vga", 9},
    AdapterName{"pc3270", 10}, AdapterName{"none", 0},
};

constexpr std::string_view prefix = "VELMORA_";
// A screen saver's own variable, not ours: read beside the settings.
constexpr std::string_view saver_variable = "XSCREENSAVER_WINDOW";

std::string refusal(std::string_view name, const std::string& value, std::string_view accepted) {
  return std::string(name) + ": '" + core::printable(value) + "' is not accepted; give " + std::string(accepted);
}

// "a, b or c"
std::string one_of(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name gets " or " and the ones between get a comma; a single name stands alone.
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

// Digits only: no sign, no blanks, nothing after them; nullopt above largest.
std::optional<std::int64_t> whole_number(const std::string& text, std::int64_t largest) {
  // The digit test comes first because from_chars would take a leading minus for a signed type. So
  // "-1", the value that means no limit for frames, cannot be given as text; an empty value is
  // refused too.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value > largest) return std::nullopt;
  return value;
}

const Setting& row(std::string_view name) {
  const Setting* setting = contract::find_setting(name);
  if (setting == nullptr) std::abort();  // a name the parser and the table spell differently
  return *setting;
}

// Reads the variables one by one, each by its row of the table, and keeps a
// line for every bad one.
class Reader {
 public:
  explicit Reader(const Environment& environment) : environment_(environment) {}

  const std::string& error() const { return error_; }

  // A variable set to nothing comes back as an empty string, not nullopt, so it is judged as a
  // value and does not fall back to the default.
  std::optional<std::string> text(std::string_view name) const {
    const auto found = environment_.find(std::string(name));
    if (found == environment_.end()) return std::nullopt;
    return found->second;
  }

  // A whole number within the row's bounds, or fallback when unset.
  template <typename T>
  T number(std::string_view name, T fallback) {
    const Setting& setting = row(name);
    const auto value = text(name);
    if (!value) return fallback;
    const auto parsed = whole_number(*value, setting.largest);
    // whole_number has already held the value to the row's largest, so only the lower bound is
    // left to test. The cast below relies on the row's bounds fitting T.
    if (!parsed || *parsed < setting.smallest) {
      fail(refusal(name, *value, setting.accepted));
      return fallback;
    }
    return static_cast<T>(*parsed);
  }

  bool flag(std::string_view name, bool fallback) {
    const auto value = text(name);
    if (!value) return fallback;
    // Just "0" and "1" are taken; "true", "yes" or an empty value is refused.
    if (*value == "0") return false;
    if (*value == "1") return true;
    fail(refusal(name, *value, row(name).accepted));
    return fallback;
  }

  void fail(const std::string& message) {
    // The newline goes between lines and not after the last. An empty error_ means that nothing
    // has failed, which is how parse_settings decides what to return.
    if (!error_.empty()) error_ += '\n';
    error_ += message;
  }

 private:
  // Held by reference, so the map must outlive the Reader and be filled before the first lookup.
  const Environment& environment_;
  std::string error_;
};

std::string read_video(Reader& reader) {
  std::vector<std::string> names;
  for (const auto& entry : backends::registered()) names.emplace_back(entry.name);
  const auto value = reader.text("VELMORA_VIDEO");
  if (!value) return default_video();
  for (const auto& name : names) {
    if (*value == name) return name;
  }
  std::string accepted = one_of(names);
  // Reached only when no registered name matched, so "window" here means that this build did not
  // register it.
  if (*value == "window") accepted += " (this build has no window backend)";
  reader.fail(refusal("VELMORA_VIDEO", *value, accepted));
  return default_video();
}

std::optional<backends::SaverWindow> read_saver(Reader& reader) {
  const auto value = reader.text("XSCREENSAVER_WINDOW");
  if (!value) return std::nullopt;
  const auto id = window_id(*value);
  if (!id) {
    reader.fail(refusal("XSCREENSAVER_WINDOW", *value, "the id of the window to draw into, such as 0x1a00004"));
    return std::nullopt;
  }
  return backends::SaverWindow{*id, false};
}

// --window-id names the window outright; --root means the saver's window
// when the saver gives one, the screen's root window otherwise. Drawing into
// it needs the window backend, whatever the default.
void take_saver_window(Reader& reader, std::span<const std::string> arguments, Settings& settings) {
  const auto given = read_saver_arguments(arguments);
  if (const auto* error = std::get_if<std::string>(&given)) {
    reader.fail(*error);
    return;
  }
  const auto& saver = std::get<SaverArguments>(given);
  // Read even when --window-id is about to override it, so a bad XSCREENSAVER_WINDOW is refused in
  // either case. The order of precedence is --window-id, then the variable, then --root.
  settings.saver = read_saver(reader);
  if (saver.window_id)
    settings.saver = backends::SaverWindow{*saver.window_id, false};
  else if (!settings.saver && saver.root)
    settings.saver = backends::SaverWindow{0, true};
  // A video named by the user is kept even with a saver's window; this needs video_given to be set
  // before the call.
  if (!settings.saver || settings.video_given) return;
  const auto entries = backends::registered();
  if (std::none_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.name == std::string_view("window"); })) {
    reader.fail("this build has no window backend to draw into the screen saver's window");
    return;
  }
  settings.video = "window";
}

int read_adapter(Reader& reader) {
  const auto value = reader.text("VELMORA_ADAPTER");
  if (!value) return 9;
  // The optional is tested, not the number in it, so "none" with its driver 0 counts as found.
  if (const auto driver = adapter_driver(*value)) return *driver;
  reader.fail(refusal("VELMORA_ADAPTER", *value, row("VELMORA_ADAPTER").accepted));
  return 9;
}

KeyRecordingFormat read_key_recording(Reader& reader) {
  const auto value = reader.text("VELMORA_KEY_RECORDING");
  if (!value || *value == "gif") return KeyRecordingFormat::gif;
  // "mp4" is accepted only if the recorder can write it; otherwise it falls through to the
  // refusal, whose list of formats then leaves it out.
  if (*value == "mp4" && record::Recorder::writes_mp4()) return KeyRecordingFormat::mp4;
  reader.fail(refusal("VELMORA_KEY_RECORDING", *value,
                      record::Recorder::writes_mp4() ? "gif or mp4" : "gif (this build writes no MP4)"));
  return KeyRecordingFormat::gif;
}

// "VELMORA_ADAPTER, VELMORA_FPS ... or VELMORA_ASPECT": what a run reads.
std::string read_names(Where run) {
  std::vector<std::string> names;
  for (const Setting& setting : contract::settings()) {
    if (read_in(setting, run)) names.emplace_back(setting.name);
  }
  return one_of(names);
}

// A setting of the table that this run does not read: in a page the
// desktop's and the launcher's are refused by name; on the desktop the
// launcher's are its own business.
std::optional<std::string> not_read_here(const Setting& setting, Where run) {
  // nullopt means there is nothing to tell: the run reads the setting, or it is a launcher's
  // setting seen on the desktop.
  if (read_in(setting, run) || (run == Where::desktop && setting.where == Where::launcher)) return std::nullopt;
  const std::string_view only = setting.where == Where::launcher ? "by ./velmora web"
                                : setting.where == Where::page  ? "in a page"
                                                                : "on the desktop";
  const std::string_view here = run == Where::page ? "in a page" : "on the desktop";
  return std::string(setting.name) + " is not read " + std::string(here) + ", only " + std::string(only) + "; " +
         std::string(run == Where::page ? "a page" : "the desktop") + " reads " + read_names(run);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A name or value of an address's query, as its bytes.
std::string decoded(std::string_view text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '+') {
      // A '%' without two hex digits after it is kept as it stands: "a%20b+c" gives "a b c", but
      // "5%" stays "5%". For "%41" the sum is 4 * 16 + 1 = 65, the letter A.
      bytes += ' ';
    } else if (c == '%' && at + 2 < text.size() && hex_digit(text[at + 1]) >= 0 && hex_digit(text[at + 2]) >= 0) {
      bytes += static_cast<char>(hex_digit(text[at + 1]) * 16 + hex_digit(text[at + 2]));
      at += 2;
    } else {
      bytes += c;
    }
  }
  return bytes;
}

}  // namespace

std::optional<std::string> process_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

Environment process_settings() {
  Environment found;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::size_t equals = text.find('=');
    // Only the first '=' splits an entry, so a value may hold more of them: "VELMORA_RECORD=a=b"
    // gives "a=b".
    if (equals == std::string_view::npos) continue;
    if (!text.starts_with(prefix) && text.substr(0, equals) != saver_variable) continue;
    // The first of a name given twice is the one getenv finds.
    found.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
  }
  return found;
}

Environment page_settings(std::string_view query) {
  if (query.starts_with('?')) query.remove_prefix(1);
  Environment found;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    // The query is cut at '&' and '=' before anything is decoded, so "%26" or "%3D" inside a value
    // becomes a plain character and does not split it. With no '&' left, the whole rest is the
    // last part.
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const std::size_t equals = part.find('=');
    std::string name = decoded(part.substr(0, equals));
    // Tested after decoding, so a name written with %XX is recognised as well; the page's other
    // parameters are dropped here.
    if (!std::string_view(name).starts_with(prefix)) continue;
    // The last of a name given twice wins, as in the page's own reading.
    found[std::move(name)] = equals == std::string_view::npos ? std::string() : decoded(part.substr(equals + 1));
  }
  return found;
}

// The page in a browser build, else the window whenever this build has one:
// with no display, initgraph then fails and says so, rather than running unseen.
std::string default_video() {
  // The order of this list decides, not the order of registration: "browser" wins over "window"
  // when both are there.
  for (const std::string_view preferred : {"browser", "window"}) {
    for (const auto& entry : backends::registered()) {
      if (entry.name == preferred) return entry.name;
    }
  }
  return "headless";
}

std::optional<std::uint64_t> window_id(std::string_view text) {
  int base = 10;
  // Something must follow the prefix: a bare "0x" is read as decimal, stops at the x and is
  // refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t id = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, id, base);
  // 2^29 - 1 = 536870911, or 0x1fffffff. The example 0x1a00004 is 27262980 and passes. A number
  // too big for 64 bits is caught by from_chars's error, and the test of stop refuses trailing
  // characters.
  constexpr std::uint64_t largest = (std::uint64_t{1} << 29) - 1;
  if (text.empty() || error != std::errc{} || stop != end || id == 0 || id > largest) return std::nullopt;
  return id;
}

std::optional<int> adapter_driver(std::string_view name) {
  for (const auto& adapter : adapters) {
    if (adapter.name == name) return adapter.driver;
  }
  return std::nullopt;
}

std::variant<Settings, std::string> parse_settings(const Environment& given, Where run,
                                                   std::span<const std::string> arguments) {
  // Only the settings this run reads are looked at; the others are refused
  // by name or left alone.
  Environment environment;
  std::vector<std::string> refused_by_name;
  for (const auto& [name, value] : given) {
    if (name == saver_variable && run == Where::desktop) environment.emplace(name, value);
    const Setting* setting = contract::find_setting(name);
    // Names the table lacks are passed over without a word; unknown_settings tells of them
    // separately.
    if (setting == nullptr) continue;
    if (read_in(*setting, run)) {
      environment.emplace(name, value);
    } else if (auto line = not_read_here(*setting, run)) {
      refused_by_name.push_back(std::move(*line));
    }
  }
  Reader reader(environment);
  // Told first, so these lines stand ahead of those for bad values in the message.
  for (const std::string& line : refused_by_name) reader.fail(line);
  Settings settings;
  settings.video = read_video(reader);
  settings.video_given = reader.text("VELMORA_VIDEO").has_value();
  settings.adapter = read_adapter(reader);
  settings.fps = reader.number("VELMORA_FPS", 60);
  settings.frames = reader.number("VELMORA_FRAMES", std::int64_t{-1});
  settings.record = reader.text("VELMORA_RECORD");
  settings.present_times = reader.text("VELMORA_PRESENT_TIMES");
  settings.key_recording = read_key_recording(reader);
  // The seed stays unset when the variable is, and time() then follows the real clock. The
  // fallback 0 comes only with a bad value, and then no settings are returned.
  if (reader.text("VELMORA_SEED")) settings.seed = reader.number("VELMORA_SEED", std::int64_t{0});
  settings.scale = reader.number("VELMORA_SCALE", 0);
  settings.fullscreen = reader.flag("VELMORA_FULLSCREEN", false);
  settings.correct_aspect = reader.flag("VELMORA_ASPECT", true);
  // Must come after video and video_given are set, since it reads the one and may overwrite the
  // other.
  if (run == Where::desktop) take_saver_window(reader, arguments, settings);
  // Checked once all is read, so several mistakes are told together and Settings holding fallbacks
  // for bad values never reach the caller.
  if (!reader.error().empty()) return reader.error();
  return settings;
}

std::vector<std::string> unknown_settings(const Environment& environment, Where run) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : environment) {
    // The prefix test also leaves out XSCREENSAVER_WINDOW, which process_settings puts in the same
    // map.
    if (!std::string_view(name).starts_with(prefix) || contract::find_setting(name) != nullptr) continue;
    lines.push_back(core::printable(name) + " is not a setting (" +
                    std::string(contract::nearest_setting(name, run).name) + "?)");
  }
  return lines;
}

}  // namespace velmora::platform
