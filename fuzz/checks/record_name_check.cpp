// The VELMORA_RECORD parser: whatever it accepts it can carry out. A numbered
// name gives a different file for every frame, each in the named folder,
// with the frame number written as asked and no other conversion left in
// it; a single file keeps the name as given; and every name fits the file
// system's limits. What it refuses it says in one line, showing no raw
// control byte.
#include <charconv>
#include <string>

#include "record_name.h"
#include "velmora/fuzz/byte_reader.h"
#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {
namespace {

// Conversions, near misses and path parts. They are joined without separators, so neighbours can
// form new sequences: "%" followed by "%d" gives "%%d".
constexpr const char* pieces[] = {"%", "%d", "%04d", "%5d", "%0d", "%123d", "%%", "%x", ".png", ".PNG", ".gif",
                                  "/", "frames/", "..", ".", "a", "\n", "\x1b", "%s", "%n", "%-4d", "%ld"};

// Letter case is ignored for ASCII letters. The length test comes first because size() - 4 would
// wrap round for a shorter name.
bool ends_with_png(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (auto& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".png";
}

Finding check_numbered(const record::RecordName& name) {
  // The list steps over changes in digit count (9 to 10, 99 to 100), where padding has to shrink,
  // and ends at the largest signed 32-bit value.
  const long frames[] = {0, 1, 7, 9, 10, 99, 100, 12345, 999999, 2147483647L};
  std::string previous;
  for (const long frame : frames) {
    const std::string path = name.path_of(frame);
    if (path.find('%') != std::string::npos) return "a conversion is left in " + path;
    if (!ends_with_png(path)) return path + " does not end in .png";
    if (!path.starts_with(name.prefix) || !path.ends_with(name.suffix)) return path + " lost its prefix or suffix";
    // What stands between prefix and suffix: with prefix "a" and suffix ".png", "a0007.png" gives
    // 9 - 1 - 4 = 4 characters, "0007".
    const std::string number = path.substr(name.prefix.size(), path.size() - name.prefix.size() - name.suffix.size());
    if (number.find('/') != std::string::npos) return "the number of " + path + " holds a folder";
    // from_chars skips no blanks, so space padding is stepped over here: "   42" is read from
    // index 3. Leading zeros can stay, as they do not change a decimal value.
    const std::size_t digits = number.find_first_not_of(name.pad == '0' ? "" : " ");
    long read = -1;
    const char* first = number.data() + (digits == std::string::npos ? number.size() : digits);
    const auto [end, error] = std::from_chars(first, number.data() + number.size(), read);
    // The number must run right up to the suffix, so stray characters after the digits fail as
    // well as a wrong value.
    if (error != std::errc{} || end != number.data() + number.size() || read != frame)
      return path + " does not hold frame " + std::to_string(frame);
    if (number.size() < static_cast<std::size_t>(name.width)) return path + " is narrower than asked";
    if (!name.folder.empty() && !path.starts_with(name.folder)) return path + " is outside " + name.folder;
    if (path == previous) return "two frames share " + path;
    previous = path;
  }
  return std::nullopt;
}

Finding check_refusal(const std::string& error) {
  if (!error.starts_with("VELMORA_RECORD='")) return "the refusal does not name the setting: " + error;
  if (error.find("; accepted: ") == std::string::npos) return "the refusal does not say what is accepted: " + error;
  for (const char c : error) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return "a raw control byte in the refusal: " + error;
  }
  return std::nullopt;
}

}  // namespace

Finding check_record_name(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  std::string value;
  // Every pass takes at least one input byte, so the loop ends. The size is tested before a piece
  // is added, and a run of 'n' can be 255 * 8 = 2040 bytes, so values well past the 4000-byte
  // limit do come up.
  while (!in.empty() && value.size() < 5000) {
    const int how = in.small_below(4);
    if (how == 0) value += pieces[in.small_below(sizeof pieces / sizeof pieces[0])];
    else if (how == 1) value.append(static_cast<std::size_t>(in.byte()) * 8, 'n');
    else value += in.text(in.small_below(8));
  }
  std::string error;
  const auto name = record::parse_record_name(value, error);
  if (!name) return check_refusal(error);
  if (name->path != value) return "the name was changed to " + name->path;
  if (value.size() > 4000) return "a name of " + std::to_string(value.size()) + " bytes was taken";
  // Leaves start just after the last '/', where the file name begins; the length tests below rely
  // on it. For "frames/a.png" the folder is 6 bytes long and start ends at 7.
  std::size_t start = 0;
  for (std::size_t end = value.find('/'); end != std::string::npos; start = end + 1, end = value.find('/', start))
    if (end - start > 255) return "a folder name of " + std::to_string(end - start) + " bytes was taken";
  switch (name->kind) {
    case record::RecordKind::numbered:
      // Measured on an expanded name, since the conversion's own length says little: "%123d" is
      // five characters but asks for a number 123 wide.
      if (name->path_of(0).size() - start > 255) return std::string("frame 0's file name is too long");
      return check_numbered(*name);
    case record::RecordKind::last_frame:
    case record::RecordKind::animation:
    case record::RecordKind::video:
      if (value.find('%') != std::string::npos) return "a single file with a '%' in it: " + value;
      if (value.size() - start > 255) return std::string("a file name too long was taken");
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace velmora::fuzz
