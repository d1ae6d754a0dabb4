// The reader that takes the terminal's answers out of standard input, two
// ways. Raw bytes in reads of any length, with waits given up at any point:
// every byte is passed on, in an answer, dropped or held (and what is held
// stays small); what is passed on comes in the order it was read. And a
// stream of well-formed answers, answers broken off or far too long, and the
// bytes of keys, split into reads anywhere: exactly the keys' bytes are
// passed on, and the last well-formed answers are the ones kept.
#include <optional>
#include <string>
#include <vector>

#include "reply_reader.h"
#include "velmora/fuzz/byte_reader.h"
#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {
namespace {

using backends::terminal::ReplyReader;

Finding accounted(const ReplyReader& reader, std::size_t total) {
  const ReplyReader::Tally& t = reader.tally();
  if (t.passed + t.in_answers + t.dropped + t.held != total)
    return "bytes unaccounted for: " + std::to_string(total) + " fed, " + std::to_string(t.passed) + " passed, " +
           std::to_string(t.in_answers) + " in answers, " + std::to_string(t.dropped) + " dropped, " +
           std::to_string(t.held) + " held";
  return std::nullopt;
}

// Whether every byte of part comes in whole, in order.
bool in_order(const std::string& part, const std::string& whole) {
  std::size_t at = 0;
  for (const char c : part) {
    at = whole.find(c, at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return true;
}

Finding check_raw(ByteReader& in) {
  ReplyReader reader;
  std::string all, passed;
  while (!in.empty()) {
    const std::uint8_t what = in.byte();
    if (what < 0x20) {
      reader.give_up(passed);
      if (reader.holding()) return std::string("something held after giving up");
    } else if (what < 0x40) {
      reader.expect_answers();
    }
    const std::string_view read = in.text(static_cast<std::size_t>(in.small_below(64)));
    reader.feed({reinterpret_cast<const std::uint8_t*>(read.data()), read.size()}, passed);
    all += read;
    if (auto finding = accounted(reader, all.size())) return finding;
    if (reader.tally().passed != passed.size()) return std::string("the tally of bytes passed is wrong");
  }
  if (!in_order(passed, all)) return std::string("bytes passed that were not read, or out of order");
  return std::nullopt;
}

// The stream as a writer of it knows it: the bytes, and what must come out.
struct Stream {
  std::string bytes;
  std::string keys;
  std::optional<std::string> attributes, graphics;
  // Where device attributes end: no answer is due after them, so a read
  // that went on past one would pass an ESC at its end on as the Esc key.
  std::vector<std::size_t> waits_end;
};

// A key's bytes. The first six break off any answer; the others only
// device attributes, since a graphics answer may hold them.
constexpr const char* key_table[] = {"\x1b[A", "\x1bOP", "\x1b[15;5~", "\x1bx", "\r", "\x03", "q", " "};
std::string key_bytes(ByteReader& in, bool breaks_any = false) {
  return key_table[in.small_below(breaks_any ? 6 : sizeof key_table / sizeof key_table[0])];
}

std::string digits(ByteReader& in, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += "0123456789;"[in.small_below(11)];
  return text;
}

std::string printable(ByteReader& in, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(0x20 + in.small_below(0x5F));
  return text;
}

void add_answer(ByteReader& in, Stream& s) {
  const int kind = in.small_below(6);
  const std::size_t length = static_cast<std::size_t>(in.small_below(64));
  const std::size_t too_long = ReplyReader::longest_answer + static_cast<std::size_t>(in.below(600));
  switch (kind) {
    case 0: {
      const std::string parameters = "?" + digits(in, length);
      s.bytes += "\x1b[" + parameters + "c";
      s.attributes = parameters;
      s.waits_end.push_back(s.bytes.size());
      break;
    }
    case 1: {
      const std::string body = printable(in, length);
      s.bytes += "\x1b_G" + body + "\x1b\\";
      s.graphics = body;
      break;
    }
    case 2:  // cut short, then a key
      s.bytes += "\x1b[?" + digits(in, length);
      break;
    case 3:
      s.bytes += "\x1b_G" + printable(in, length);
      break;
    case 4:  // far too long
      s.bytes += "\x1b[?" + digits(in, too_long) + "c";
      s.waits_end.push_back(s.bytes.size());
      break;
    default:
      s.bytes += "\x1b_G" + printable(in, too_long) + "\x1b\\";
      break;
  }
  if (kind >= 2 && kind <= 3) {
    const std::string key = key_bytes(in, kind == 3);
    s.bytes += key;
    s.keys += key;
  }
}

Stream make_stream(ByteReader& in) {
  Stream s;
  for (int step = 0; !in.empty() && step < 256; ++step) {
    if (in.small_below(2) == 0) {
      add_answer(in, s);
    } else {
      const std::string key = key_bytes(in);
      s.bytes += key;
      s.keys += key;
    }
  }
  return s;
}

Finding check_answers(ByteReader& in) {
  const Stream s = make_stream(in);
  ReplyReader reader;
  std::string passed;
  std::size_t at = 0;
  auto wait_end = s.waits_end.begin();
  while (at < s.bytes.size()) {
    while (wait_end != s.waits_end.end() && *wait_end <= at) ++wait_end;
    const std::size_t end = wait_end != s.waits_end.end() ? *wait_end : s.bytes.size();
    const std::size_t length = std::min(end - at, static_cast<std::size_t>(in.small_below(40)) + 1);
    // Answers stay due: an ESC at the end of a read may start one.
    reader.expect_answers();
    reader.feed({reinterpret_cast<const std::uint8_t*>(s.bytes.data() + at), length}, passed);
    at += length;
    if (auto finding = accounted(reader, at)) return finding;
  }
  reader.give_up(passed);
  if (passed != s.keys) return "passed on " + std::to_string(passed.size()) + " bytes, not the keys' " +
                               std::to_string(s.keys.size());
  if (reader.device_attributes() != s.attributes) return std::string("not the last device attributes answered");
  if (reader.graphics_answer() != s.graphics) return std::string("not the last graphics answer");
  return std::nullopt;
}

}  // namespace

Finding check_terminal_replies(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  return in.small_below(2) == 0 ? check_raw(in) : check_answers(in);
}

}  // namespace velmora::fuzz
