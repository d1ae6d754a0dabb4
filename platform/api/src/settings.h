// The VELMORA_* settings: read once, checked all together before graphics
// opens, so a mistyped value stops the program with a clear message.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "velmora/backends/backend.h"

namespace velmora::platform {

// What the recording key writes.
enum class KeyRecordingFormat { gif, mp4 };

struct Settings {
  std::string video;         // a backend name: headless, window or terminal
  bool video_given = false;  // VELMORA_VIDEO was set, so no other backend stands in
  int adapter = 9;           // driver number that detection finds; 0 for none
  int fps = 60;              // 0: never wait
  long frames = -1;          // -1: no limit
  std::optional<std::string> record;  // unset: no recording
  std::optional<std::string> present_times;  // the window's log of the frames it shows
  KeyRecordingFormat key_recording = KeyRecordingFormat::gif;
  std::optional<long long> seed;
  int scale = 0;             // 0: the largest that fits
  bool fullscreen = false;
  bool correct_aspect = true;
  // A screen saver's window to draw into (XSCREENSAVER_WINDOW): the window
  // backend, its keys the saver's.
  std::optional<backends::SaverWindow> saver;
};

// Looks a variable up: nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
std::optional<std::string> process_environment(const char* name);

// The backend used when VELMORA_VIDEO is not set.
std::string default_video();

// Settings from the environment and a screen saver's arguments, or the
// message: one line for each bad value. VELMORA_RECORD is
// taken as it is: the recorder judges it.
std::variant<Settings, std::string> parse_settings(const Environment& environment,
                                                   std::span<const std::string> arguments = {});

// An X window id as a screen saver gives it: 0x hexadecimal or decimal, not
// 0, within X's 29 bits; nullopt otherwise.
std::optional<std::uint64_t> window_id(std::string_view text);

// The driver number of an adapter name (cga ... pc3270, none: 0); nullopt when unknown.
std::optional<int> adapter_driver(std::string_view name);

}  // namespace velmora::platform
