#include "record_name.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "atomic_file.h"

namespace velmora::record {
namespace {

constexpr const char* accepted_names =
    "accepted: FILE.png (the last frame), FILE.gif (an animation) or a numbered name such as "
    "frames/%04d.png (every frame, from 0)";
constexpr const char* accepted_places = "accepted: a file in a folder that can be created and written";

// Built by appending: GCC 12 warns falsely about "'" + std::string&&.
std::string quoted(std::string_view text) {
  std::string result = "'";
  result += text;
  result += "'";
  return result;
}

std::string refuse(const std::string& value, const std::string& reason, const char* accepted) {
  return "VELMORA_RECORD=" + quoted(value) + ": " + reason + "; " + accepted;
}

bool ends_with_extension(const std::string& name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), name.end() - static_cast<long>(extension.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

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
  int width = i > digits ? std::stoi(value.substr(digits, i - digits)) : 0;
  if (i < value.size() && value[i] == 'd' && i - digits <= 2) return Conversion{begin, i + 1, pad, width};
  size_t shown = std::min(value.size(), i + 1);
  reason = quoted(std::string_view(value).substr(begin, shown - begin)) +
           " is not a frame number (use %d, %4d or %04d)";
  return std::nullopt;
}

// Creates folder and every missing folder above it, as mkdir -p does.
bool make_folders(const std::string& folder, std::string& failed, int& error_number) {
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    std::string part = folder.substr(0, end);
    if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0) {
      struct stat st{};
      if (errno != EEXIST) {
        error_number = errno;
        failed = part;
        return false;
      }
      if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error_number = ENOTDIR;
        failed = part;
        return false;
      }
    }
    if (end == std::string::npos) return true;
  }
}

}  // namespace

std::string RecordName::path_of(long frame) const {
  std::string number = std::to_string(frame);
  if (number.size() < static_cast<size_t>(width)) number.insert(0, static_cast<size_t>(width) - number.size(), pad);
  return prefix + number + suffix;
}

std::optional<RecordName> parse_record_name(const std::string& value, std::string& error) {
  if (value.empty()) {
    error = refuse(value, "no file named", accepted_names);
    return std::nullopt;
  }
  if (names_a_folder(value)) {
    error = refuse(value, quoted(value) + " is a folder", accepted_names);
    return std::nullopt;
  }
  RecordName name;
  name.path = value;
  auto slash = value.rfind('/');
  if (slash != std::string::npos) name.folder = value.substr(0, std::max<size_t>(slash, 1));

  size_t percent = value.find('%');
  if (percent == std::string::npos) {
    if (ends_with_extension(value, ".png")) {
      name.kind = RecordKind::last_frame;
    } else if (ends_with_extension(value, ".gif")) {
      name.kind = RecordKind::animation;
    } else {
      error = refuse(value, "unknown kind of file", accepted_names);
      return std::nullopt;
    }
    return name;
  }

  std::string reason;
  auto conversion = parse_conversion(value, percent, reason);
  if (!conversion) {
    error = refuse(value, reason, accepted_names);
    return std::nullopt;
  }
  if (slash != std::string::npos && percent < slash) {
    error = refuse(value, "the frame number must be in the file name, not in a folder", accepted_names);
    return std::nullopt;
  }
  if (value.find('%', conversion->end) != std::string::npos) {
    error = refuse(value, "more than one '%' in the name", accepted_names);
    return std::nullopt;
  }
  if (!ends_with_extension(value, ".png")) {
    error = refuse(value, "a numbered name must end in .png", accepted_names);
    return std::nullopt;
  }
  name.kind = RecordKind::numbered;
  name.prefix = value.substr(0, conversion->begin);
  name.suffix = value.substr(conversion->end);
  name.pad = conversion->pad;
  name.width = conversion->width;
  return name;
}

bool prepare_place(const RecordName& name, const std::string& temp_path, std::string& error) {
  std::string failed;
  int error_number = 0;
  if (!name.folder.empty() && !make_folders(name.folder, failed, error_number)) {
    error = refuse(name.path, "cannot create folder " + quoted(failed) + ": " + std::strerror(error_number),
                   accepted_places);
    return false;
  }
  if (name.kind != RecordKind::numbered) {
    // Renaming over a device or a folder would replace it, not write to it.
    struct stat st{};
    if (::stat(name.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      error = refuse(name.path, quoted(name.path) + " is not a regular file", accepted_places);
      return false;
    }
  }
  AtomicFile probe(name.path, temp_path);
  std::string reason;
  if (!probe.open(reason)) {
    std::string folder = name.folder.empty() ? "." : name.folder;
    error = refuse(name.path, "cannot write in folder " + quoted(folder) + ": " + std::strerror(probe.error_number()),
                   accepted_places);
    return false;
  }
  probe.discard();
  return true;
}

}  // namespace velmora::record
