#include "settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "saver_arguments.h"
#include "velmora/backends/backend.h"
#include "velmora/core/printable.h"
#include "velmora/record/recorder.h"

namespace velmora::platform {
namespace {

struct AdapterName {
  std::string_view name;
  int driver;
};

constexpr std::array adapters{
    AdapterName{"cga", 1},  AdapterName{"ega", 3}, AdapterName{"ibm8514", 6},
    AdapterName{"herc", 7}, AdapterName{"att", 8}, AdapterName{"vga", 9},
    AdapterName{"pc3270", 10}, AdapterName{"none", 0},
};

constexpr int largest_scale = 16;

std::string refusal(const char* name, const std::string& value, const std::string& accepted) {
  return std::string(name) + ": '" + core::printable(value) + "' is not accepted; give " + accepted;
}

// "a, b or c"
std::string one_of(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

// Digits only: no sign, no blanks, nothing after them; nullopt above largest.
std::optional<long long> whole_number(const std::string& text, long long largest) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value > largest) return std::nullopt;
  return value;
}

// Reads the variables one by one and keeps a line for every bad one.
class Reader {
 public:
  explicit Reader(const Environment& environment) : environment_(environment) {}

  const std::string& error() const { return error_; }

  std::optional<std::string> text(const char* name) { return environment_(name); }

  // A whole number in smallest..largest, or fallback when unset.
  template <typename T>
  T number(const char* name, T fallback, T smallest, T largest, const char* accepted) {
    const auto value = text(name);
    if (!value) return fallback;
    const auto parsed = whole_number(*value, static_cast<long long>(largest));
    if (!parsed || *parsed < static_cast<long long>(smallest)) {
      fail(refusal(name, *value, accepted));
      return fallback;
    }
    return static_cast<T>(*parsed);
  }

  bool flag(const char* name, bool fallback, const char* accepted) {
    const auto value = text(name);
    if (!value) return fallback;
    if (*value == "0") return false;
    if (*value == "1") return true;
    fail(refusal(name, *value, accepted));
    return fallback;
  }

  void fail(const std::string& message) {
    if (!error_.empty()) error_ += '\n';
    error_ += message;
  }

 private:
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
  settings.saver = read_saver(reader);
  if (saver.window_id)
    settings.saver = backends::SaverWindow{*saver.window_id, false};
  else if (!settings.saver && saver.root)
    settings.saver = backends::SaverWindow{0, true};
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
  if (const auto driver = adapter_driver(*value)) return *driver;
  std::vector<std::string> names;
  for (const auto& adapter : adapters) names.emplace_back(adapter.name);
  reader.fail(refusal("VELMORA_ADAPTER", *value, one_of(names)));
  return 9;
}

KeyRecordingFormat read_key_recording(Reader& reader) {
  const auto value = reader.text("VELMORA_KEY_RECORDING");
  if (!value || *value == "gif") return KeyRecordingFormat::gif;
  if (*value == "mp4" && record::Recorder::writes_mp4()) return KeyRecordingFormat::mp4;
  reader.fail(refusal("VELMORA_KEY_RECORDING", *value,
                      record::Recorder::writes_mp4() ? "gif or mp4" : "gif (this build writes no MP4)"));
  return KeyRecordingFormat::gif;
}

}  // namespace

std::optional<std::string> process_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The page in a browser build, else the window whenever this build has one:
// with no display, initgraph then fails and says so, rather than running unseen.
std::string default_video() {
  for (const std::string_view preferred : {"browser", "window"}) {
    for (const auto& entry : backends::registered()) {
      if (entry.name == preferred) return entry.name;
    }
  }
  return "headless";
}

std::optional<std::uint64_t> window_id(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t id = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, id, base);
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

std::variant<Settings, std::string> parse_settings(const Environment& environment,
                                                   std::span<const std::string> arguments) {
  Reader reader(environment);
  Settings settings;
  settings.video = read_video(reader);
  settings.video_given = reader.text("VELMORA_VIDEO").has_value();
  settings.adapter = read_adapter(reader);
  settings.fps = reader.number("VELMORA_FPS", 60, 0, std::numeric_limits<int>::max(),
                               "a whole number of frames a second, 0 or more (0: never wait)");
  settings.frames = reader.number("VELMORA_FRAMES", -1L, 0L, std::numeric_limits<long>::max(),
                                  "a whole number of frames to show, 0 or more");
  settings.record = reader.text("VELMORA_RECORD");
  settings.present_times = reader.text("VELMORA_PRESENT_TIMES");
  settings.key_recording = read_key_recording(reader);
  if (reader.text("VELMORA_SEED")) {
    settings.seed = reader.number("VELMORA_SEED", 0LL, 0LL, std::numeric_limits<long long>::max(),
                                  "a whole number of seconds, 0 or more");
  }
  settings.scale = reader.number("VELMORA_SCALE", 0, 0, largest_scale,
                                 "a whole number of window pixels per screen pixel from 1 to 16 "
                                 "(0: the largest that fits)");
  settings.fullscreen = reader.flag("VELMORA_FULLSCREEN", false, "0 (a window) or 1 (the whole screen)");
  settings.correct_aspect = reader.flag("VELMORA_ASPECT", true,
                                        "1 (pixels in the shape they had on their monitor) or 0 "
                                        "(square pixels)");
  take_saver_window(reader, arguments, settings);
  if (!reader.error().empty()) return reader.error();
  return settings;
}

}  // namespace velmora::platform
