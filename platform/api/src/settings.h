// The VELMORA_* settings: read once, checked all together before graphics
// opens, so a mistyped value stops the program with a clear message. Each
// is checked by its row of the contract's table (velmora/contract/setting.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "velmora/backends/backend.h"
#include "velmora/contract/setting.h"

namespace velmora::platform {

// What the recording key writes.
enum class KeyRecordingFormat { gif, mp4 };

struct Settings {
  std::string video;         // a backend name: headless, window or terminal
  bool video_given = false;  // VELMORA_VIDEO was set, so no other backend stands in
  int adapter = 9;           // driver number that detection finds; 0 for none
  int fps = 60;              // 0: never wait
  std::int64_t frames = -1;  // -1: no limit
  std::optional<std::string> record;  // unset: no recording
  std::optional<std::string> present_times;  // the window's log of the frames it shows
  KeyRecordingFormat key_recording = KeyRecordingFormat::gif;
  std::optional<std::int64_t> seed;
  int scale = 0;             // 0: the largest that fits
  bool fullscreen = false;
  bool correct_aspect = true;
  // A screen saver's window to draw into (XSCREENSAVER_WINDOW): the window
  // backend, its keys the saver's.
  std::optional<backends::SaverWindow> saver;
};

// The VELMORA_* variables a run is given (and a screen saver's
// XSCREENSAVER_WINDOW), by name, each value as its bytes.
using Environment = std::map<std::string, std::string>;

// One variable of the process environment; nullopt when it is not set.
std::optional<std::string> process_environment(const char* name);

// The VELMORA_* variables of the process environment, and
// XSCREENSAVER_WINDOW when it is set.
Environment process_settings();

// The VELMORA_* parameters of a page's address ("?VELMORA_SEED=7&..."),
// decoded to their bytes as a desktop would have them: '+' is a blank, %XX
// a byte, anything else as it stands.
Environment page_settings(std::string_view query);

// The backend used when VELMORA_VIDEO is not set.
std::string default_video();

// Settings, or the message: one line for each bad value, and in a page one
// for each setting only the desktop reads. On the desktop a screen saver's
// window comes from XSCREENSAVER_WINDOW or the arguments (--window-id ID,
// --root). VELMORA_RECORD is taken as it is: the recorder judges it.
std::variant<Settings, std::string> parse_settings(const Environment& environment,
                                                   contract::Where run = contract::Where::desktop,
                                                   std::span<const std::string> arguments = {});

// A line for each VELMORA_* name that is no setting, naming the nearest
// one; the run goes on.
std::vector<std::string> unknown_settings(const Environment& environment,
                                          contract::Where run = contract::Where::desktop);

// An X window id as a screen saver gives it: 0x hexadecimal or decimal, not
// 0, within X's 29 bits; nullopt otherwise.
std::optional<std::uint64_t> window_id(std::string_view text);

// The driver number of an adapter name (cga ... pc3270, none: 0); nullopt when unknown.
std::optional<int> adapter_driver(std::string_view name);

}  // namespace velmora::platform
