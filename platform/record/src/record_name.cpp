#include "record_name.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "atomic_file.h"
#include "side_files.h"
#include "velmora/core/printable.h"

namespace velmora::record {
namespace {

#ifdef VELMORA_HAVE_MP4
constexpr const char* accepted_names =
    "accepted: FILE.png (the last frame), FILE.gif (an animation), FILE.mp4 (a video) or a numbered name "
    "such as frames/%04d.png (every frame, from 0)";
#else
constexpr const char* accepted_names =
    "accepted: FILE.png (the last frame), FILE.gif (an animation) or a numbered name such as "
    "frames/%04d.png (every frame, from 0)";
#endif
constexpr const char* accepted_places = "accepted: a file in a folder that can be created and written";
constexpr const char* accepted_lengths = "accepted: names of files and folders of up to 255 bytes, 4000 in all";
constexpr const char* accepted_patterns =
    "accepted: a numbered name none of whose files exist yet (move or remove the old ones first)";
constexpr const char* accepted_alone = "accepted: one run recording into a file or numbered name at a time";

// The whole name, and each file or folder name in it.
constexpr std::size_t longest_name = 4000;
// The widest frame number a numbered name can give.
constexpr std::size_t widest_number = 19;

// Built by appending: GCC 12 warns falsely about "'" + std::string&&.
std::string quoted(std::string_view text) {
  std::string result = "'";
  result += core::printable(text);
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

// The folders a run created, removed again unless the run goes ahead.
class CreatedFolders {
 public:
  ~CreatedFolders() {
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) ::rmdir(folder->c_str());
  }
  void add(std::string folder) { made_.push_back(std::move(folder)); }
  void keep() { made_.clear(); }

 private:
  std::vector<std::string> made_;
};

// Creates folder and every missing folder above it, as mkdir -p does.
bool make_folders(const std::string& folder, CreatedFolders& made, std::string& failed, int& error_number) {
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    std::string part = folder.substr(0, end);
    if (!part.empty() && ::mkdir(part.c_str(), 0777) == 0) {
      made.add(part);
    } else if (!part.empty()) {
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

// Too long for the file system: the whole name, a folder's name in it, or
// the file's name (for a numbered name, that of frame 0).
std::optional<std::string> length_problem(const RecordName& name) {
  const std::string& path = name.path;
  if (path.size() > longest_name) return "the name is " + std::to_string(path.size()) + " bytes long";
  std::size_t start = 0;
  for (std::size_t end = path.find('/'); end != std::string::npos; start = end + 1, end = path.find('/', start)) {
    if (end - start > longest_file_name)
      return "a folder's name in it is " + std::to_string(end - start) + " bytes long";
  }
  const std::string file = name.kind == RecordKind::numbered ? name.path_of(0).substr(start) : path.substr(start);
  if (file.size() > longest_file_name) return "the file's name is " + std::to_string(file.size()) + " bytes long";
  return std::nullopt;
}

// The files of a numbered name that are already there.
long existing_frames(const RecordName& name) {
  const std::string file_prefix = name.prefix.substr(name.prefix.rfind('/') + 1);
  DIR* dir = ::opendir(name.folder.empty() ? "." : name.folder.c_str());
  if (dir == nullptr) return 0;
  long count = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view file = entry->d_name;
    if (file.size() <= file_prefix.size() + name.suffix.size() || !file.starts_with(file_prefix) ||
        !file.ends_with(name.suffix))
      continue;
    std::string_view number = file.substr(file_prefix.size(), file.size() - file_prefix.size() - name.suffix.size());
    number.remove_prefix(std::min(number.find_first_not_of(' '), number.size()));
    long frame = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), frame);
    if (error != std::errc{} || end != number.data() + number.size() || frame < 0) continue;
    // The name frame would get, exactly: 7.png is not of the pattern %04d.png.
    const std::string expected = name.path_of(frame);
    if (expected.substr(expected.rfind('/') + 1) == file) ++count;
  }
  ::closedir(dir);
  return count;
}

}  // namespace

std::string RecordName::path_of(long frame) const {
  std::string number = std::to_string(frame);
  if (number.size() < static_cast<size_t>(width)) number.insert(0, static_cast<size_t>(width) - number.size(), pad);
  return prefix + number + suffix;
}

namespace {

std::optional<RecordName> parse_parts(const std::string& value, std::string& error) {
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
    } else if (ends_with_extension(value, ".mp4")) {
#ifdef VELMORA_HAVE_MP4
      name.kind = RecordKind::video;
#else
      error = refuse(value, "this build writes no MP4 (it was built without libavformat and libavcodec)",
                     accepted_names);
      return std::nullopt;
#endif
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

}  // namespace

std::optional<RecordName> parse_record_name(const std::string& value, std::string& error) {
  auto name = parse_parts(value, error);
  if (!name) return std::nullopt;
  if (const auto problem = length_problem(*name)) {
    error = refuse(value, *problem, accepted_lengths);
    return std::nullopt;
  }
  return name;
}

std::optional<RecordLock> prepare_place(const RecordName& name, const std::string& temp_path, std::string& error) {
  std::string failed;
  int error_number = 0;
  CreatedFolders made;
  if (!name.folder.empty() && !make_folders(name.folder, made, failed, error_number)) {
    error = refuse(name.path, "cannot create folder " + quoted(failed) + ": " + std::strerror(error_number),
                   accepted_places);
    return std::nullopt;
  }
  if (name.kind != RecordKind::numbered) {
    // Renaming over a device or a folder would replace it, not write to it.
    struct stat st{};
    if (::stat(name.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      error = refuse(name.path, quoted(name.path) + " is not a regular file", accepted_places);
      return std::nullopt;
    }
  }
  const std::string folder = name.folder.empty() ? "." : name.folder;
  std::optional<RecordLock> lock(std::in_place);
  switch (lock->take(lock_path_for(name.path), error_number)) {
    case RecordLock::Result::taken: break;
    case RecordLock::Result::held_elsewhere:
      error = refuse(name.path, "another run is recording into it", accepted_alone);
      return std::nullopt;
    case RecordLock::Result::failed:
      error = refuse(name.path, "cannot write in folder " + quoted(folder) + ": " + std::strerror(error_number),
                     accepted_places);
      return std::nullopt;
  }
  remove_stale_temps(name.path);
  if (name.kind == RecordKind::numbered) {
    if (const long count = existing_frames(name); count > 0) {
      error = refuse(name.path,
                     std::to_string(count) + (count == 1 ? " file of it already exists in " : " files of it already exist in ") +
                         quoted(folder),
                     accepted_patterns);
      return std::nullopt;
    }
  }
  AtomicFile probe(name.path, temp_path);
  std::string reason;
  if (!probe.open(reason)) {
    error = refuse(name.path, "cannot write in folder " + quoted(folder) + ": " + std::strerror(probe.error_number()),
                   accepted_places);
    return std::nullopt;
  }
  probe.discard();
  made.keep();
  return lock;
}

}  // namespace velmora::record
