// A value from outside (a setting, a file name) as it may be shown in a
// one-line message: control bytes and DEL become escapes, so a newline or a
// terminal escape sequence in the value can neither break the line nor act
// on the terminal. A backslash is doubled, so the escapes stay readable.
#pragma once

#include <string>
#include <string_view>

namespace velmora::core {

inline std::string printable(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': shown += "\\\\"; break;
      case '\n': shown += "\\n"; break;
      case '\r': shown += "\\r"; break;
      case '\t': shown += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          shown += "\\x";
          shown += hex[byte >> 4];
          shown += hex[byte & 15];
        } else {
          shown += c;
        }
    }
  }
  return shown;
}

}  // namespace velmora::core
