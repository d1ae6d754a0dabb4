/*
 * Turns a VELMORA_RECORD value into a RecordName or a one-line refusal, and builds the names of
 * single frames and of the lock from it. parse_record_name first splits the value and applies the
 * rules of form, then checks lengths, which for a numbered name needs the split parts. file_of and
 * locked_name cut the folder off by the difference in length of path and file, so they rely on the
 * frame number standing after the last '/'.
 */
#include "record_name.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "side_files.h"
#include "velmora/core/printable.h"

namespace velmora::record {
namespace {

#ifdef VELMORA_HAVE_MP4
constexpr const char* accepted_names =
    "accepted: FILE.png (the last frame), FILE.gif (an animation), FILE.mp4 (a video) or a numbered name "
    "such as frames/%04d.png (every frame, from 0)";
constexpr bool mp4_built = true;
#else
constexpr const char* accepted_names =
    "accepted: FILE.png (the last frame), FILE.gif (an animation) or a numbered name such as "
    "frames/%04d.png (every frame, from 0)";
constexpr bool mp4_built = false;
#endif
constexpr const char* accepted_lengths = "accepted: names of files and folders of up to 255 bytes, 4000 in all";

// The whole name, and each file or folder name in it.
constexpr std::size_t longest_name = 4000;

// The extension must be given in lower case, as only the name's letters are lowered: "A.PNG" ends
// with ".png". The size check keeps the iterator inside the name.
bool ends_with_extension(const std::string& name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), name.end() - static_cast<long>(extension.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The spelling is tested first, which also catches folders that do not exist yet, such as "new/".
// A name that stat cannot find counts as no folder, so new files pass.
bool names_a_folder(const std::string& value) {
  if (value.ends_with('/')) return true;
  auto slash = value.rfind('/');
  std::string last = slash == std::string::npos ? value : value.substr(slash + 1);
  if (last == "." || last == "..") return true;
  struct stat st{};
  return ::stat(value.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The one conversion of a numbered name: '%', an optional 0, a width, 'd'.
struct Conversion {
  // Index of the '%'; end is one past the 'd'. "frames/%04d.png" gives begin 7, end 11, pad '0'
  // and width 4.
  size_t begin;
  size_t end;
  char pad;
  int width;
};

std::optional<Conversion> parse_conversion(const std::string& value, size_t begin, std::string& reason) {
  size_t i = begin + 1;
  char pad = ' ';
  if (i < value.size() && value[i] == '0') {
    pad = '0';
    ++i;
  }
  size_t digits = i;
  while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) && i - digits < 3) ++i;
  // At most three digits are read, so stoi cannot overflow. Three are still refused below, which
  // limits the width to 99; no digits, as in "%d" or "%0d", mean 0.
  int width = i > digits ? std::stoi(value.substr(digits, i - digits)) : 0;
  if (i < value.size() && value[i] == 'd' && i - digits <= 2) return Conversion{begin, i + 1, pad, width};
  // Includes the character that did not fit, if there is one: "%x.png" is reported as '%x'.
  size_t shown = std::min(value.size(), i + 1);
  reason = quoted(std::string_view(value).substr(begin, shown - begin)) +
           " is not a frame number (use %d, %4d or %04d)";
  return std::nullopt;
}

// Too long for the file system: the whole name, a folder's name in it, or
// the file's name (for a numbered name, that of frame 0).
std::optional<std::string> length_problem(const RecordName& name) {
  const std::string& path = name.path;
  if (path.size() > longest_name) return "the name is " + std::to_string(path.size()) + " bytes long";
  std::size_t start = 0;
  // Measures each part that ends in '/'; a leading '/' gives an empty part, which passes.
  for (std::size_t end = path.find('/'); end != std::string::npos; start = end + 1, end = path.find('/', start)) {
    if (end - start > longest_file_name)
      return "a folder's name in it is " + std::to_string(end - start) + " bytes long";
  }
  // The pattern's own length would mislead: "%04d.png" is measured as "0000.png".
  const std::string file = name.kind == RecordKind::numbered ? name.file_of(0) : name.file;
  if (file.size() > longest_file_name) return "the file's name is " + std::to_string(file.size()) + " bytes long";
  return std::nullopt;
}

std::optional<RecordName> parse_parts(const std::string& value, std::string& error) {
  const size_t slash = value.rfind('/');
  const size_t percent = value.find('%');
  const bool numbered = percent != std::string::npos;
  std::string conversion_problem;
  // Must run before the table below, which copies conversion_problem.
  const auto conversion = numbered ? parse_conversion(value, percent, conversion_problem) : std::nullopt;
  const bool png = ends_with_extension(value, ".png");
  const bool gif = ends_with_extension(value, ".gif");
  const bool mp4 = ends_with_extension(value, ".mp4");
  // The rules in the order they are told, each with its reason.
  const std::pair<bool, std::string> refusals[] = {
      {value.empty(), "no file named"},
      {names_a_folder(value), quoted(value) + " is a folder"},
      {!numbered && mp4 && !mp4_built, "this build writes no MP4 (it was built without libavformat and libavcodec)"},
      {!numbered && !png && !gif && !mp4, "unknown kind of file"},
      {numbered && !conversion, conversion_problem},
      {numbered && slash != std::string::npos && percent < slash,
       "the frame number must be in the file name, not in a folder"},
      {numbered && value.find('%', percent + 1) != std::string::npos, "more than one '%' in the name"},
      {numbered && !png, "a numbered name must end in .png"},
  };
  // The first rule that applies wins: an empty value is also of unknown kind, but is told "no file
  // named".
  for (const auto& [refused, reason] : refusals) {
    if (!refused) continue;
    error = refuse(value, reason, accepted_names);
    return std::nullopt;
  }
  RecordName name;
  // After the refusals a name that is neither numbered, PNG nor GIF can only be MP4.
  name.kind = numbered ? RecordKind::numbered
              : png    ? RecordKind::last_frame
              : gif    ? RecordKind::animation
                       : RecordKind::video;
  name.path = value;
  // For "/a.png" the slash is at 0; keeping one character gives "/" instead of "", which would
  // mean the current folder.
  if (slash != std::string::npos) name.folder = value.substr(0, std::max<size_t>(slash, 1));
  name.file = value.substr(slash + 1);
  if (conversion) {
    // The prefix includes the folder: "frames/%04d.png" splits into "frames/" and ".png".
    name.prefix = value.substr(0, conversion->begin);
    name.suffix = value.substr(conversion->end);
    name.pad = conversion->pad;
    name.width = conversion->width;
  }
  return name;
}

}  // namespace

std::string quoted(std::string_view text) {
  // Built by appending: GCC 12 warns falsely about "'" + std::string&&.
  std::string result = "'";
  result += core::printable(text);
  result += "'";
  return result;
}

std::string refuse(const std::string& value, const std::string& reason, const char* accepted) {
  return "VELMORA_RECORD=" + quoted(value) + ": " + reason + "; " + accepted;
}

std::string RecordName::path_of(long frame) const {
  std::string number = std::to_string(frame);
  // Pads but never cuts: with "%04d" frame 12 becomes 0012, while 12345 keeps its five digits.
  if (number.size() < static_cast<size_t>(width)) number.insert(0, static_cast<size_t>(width) - number.size(), pad);
  return prefix + number + suffix;
}

// The difference is the length of the folder with its '/', which is the same for every frame: 7
// for "frames/0012.png".
std::string RecordName::file_of(long frame) const { return path_of(frame).substr(path.size() - file.size()); }

std::string RecordName::locked_name() const {
  if (kind != RecordKind::numbered) return file;
  // Digits and blanks touching the number are dropped because they can pass for part of it: "a1
  // %04d2.png" becomes "a%d.png".
  std::string before = prefix.substr(path.size() - file.size());
  std::string_view after = suffix;
  while (!before.empty() && (std::isdigit(static_cast<unsigned char>(before.back())) || before.back() == ' '))
    before.pop_back();
  while (!after.empty() && std::isdigit(static_cast<unsigned char>(after.front()))) after.remove_prefix(1);
  return before + "%d" + std::string(after);
}

std::optional<RecordName> parse_record_name(const std::string& value, std::string& error) {
  auto name = parse_parts(value, error);
  if (!name) return std::nullopt;
  if (const auto problem = length_problem(*name)) {
    error = refuse(value, *problem, accepted_lengths);
    return std::nullopt;
  }
  return name;
}

}  // namespace velmora::record
