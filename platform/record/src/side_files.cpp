/*
 * Names the hidden files that sit beside a target and removes temporary files whose writers have
 * died. A temporary name carries the process number, so a later run can tell whose file it is; the
 * lock name carries none, so that runs on one target meet at the same file.
 */
#include "side_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace velmora::record {
namespace {

constexpr std::string_view temp_tag = ".tmp-";
constexpr std::size_t longest_tag = 5 + 10;  // ".tmp-" and any process number

struct Place {
  std::string folder;  // "" or ending in '/'
  std::string name;
};

Place split(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string hash_of(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", hash);
  return digits;
}

// "." + name, or a cut name and its hash when a tag would not fit after it.
std::string hidden_stem(const std::string& name) {
  // With a limit of 255 bytes, names of up to 239 stay whole. A longer one keeps 230 bytes, then
  // '~' and 8 hash digits, which tell apart long names with the same beginning.
  if (1 + name.size() + longest_tag <= longest_file_name) return "." + name;
  const std::size_t kept = longest_file_name - longest_tag - 1 - 9;
  return "." + name.substr(0, kept) + "~" + hash_of(name);
}

// Signal 0 only asks whether the process exists. A failure other than ESRCH, such as EPERM, counts
// as still there, and so do our own number and text that is no process number.
bool writer_is_gone(std::string_view digits) {
  long pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0 || pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// In process 123, a/b.gif gives a/.b.gif.tmp-123.
std::string temp_path_for(const std::string& path) {
  const Place place = split(path);
  return place.folder + hidden_stem(place.name) + std::string(temp_tag) + std::to_string(::getpid());
}

std::string lock_path_for(const std::string& path) {
  const Place place = split(path);
  return place.folder + hidden_stem(place.name) + ".lock";
}

void remove_stale_temps(const std::string& path) {
  const Place place = split(path);
  const std::string prefix = hidden_stem(place.name) + std::string(temp_tag);
  const std::string folder = place.folder.empty() ? "." : place.folder;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !all_digits(name.substr(prefix.size()))) continue;
    if (!writer_is_gone(name.substr(prefix.size()))) continue;
    struct stat st{};
    // Looks at the entry itself, not through a link, and removes only regular files.
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace velmora::record
