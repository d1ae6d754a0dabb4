/*
 * Builds the names of the hidden files beside a target and clears temporary files whose process
 * has ended. Both kinds of name start from hidden_stem, so they are cut alike, and
 * remove_stale_temps finds files by the same stem and tag that temp_name_for writes.
 */
#include "side_files.h"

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

std::string hash_of(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", hash);
  return digits;
}

// "." + name, or a cut name and its hash when a tag would not fit after it.
std::string hidden_stem(const std::string& name) {
  // Built by appending: GCC 12 warns falsely about "." + std::string&&.
  std::string stem = ".";
  if (1 + name.size() + longest_tag <= longest_file_name) return stem += name;
  // Leaves room for the tag, the dot, and the tilde with 8 hash digits: 255 - 15 - 1 - 9 = 230.
  // The stem is then 1 + 230 + 9 = 240 characters, and 255 with the longest tag. Names up to 239
  // characters stay whole.
  const std::size_t kept = longest_file_name - longest_tag - 1 - 9;
  stem.append(name, 0, kept);
  stem += '~';
  return stem += hash_of(name);
}

bool writer_is_gone(std::string_view digits) {
  long pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // Zero and negative numbers are kept from kill, which would take them as process groups.
  if (error != std::errc{} || end != digits.data() + digits.size() || pid <= 0 || pid == ::getpid()) return false;
  // Signal 0 only asks whether the process exists. EPERM means that it does, under another user,
  // so only ESRCH counts as gone.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string temp_name_for(const std::string& name) {
  return hidden_stem(name) + std::string(temp_tag) + std::to_string(::getpid());
}

std::string lock_name_for(const std::string& name) { return hidden_stem(name) + ".lock"; }

void remove_stale_temps(const Folder& folder, const std::string& name) {
  const std::string prefix = hidden_stem(name) + std::string(temp_tag);
  folder.each_name([&](std::string_view entry) {
    if (!entry.starts_with(prefix) || !all_digits(entry.substr(prefix.size()))) return;
    if (!writer_is_gone(entry.substr(prefix.size()))) return;
    // The calls below need a terminated string, which a string_view does not promise.
    const std::string file(entry);
    struct stat st{};
    // Does not follow links, so a symbolic link with a matching name is left in place.
    if (::fstatat(folder.fd(), file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(folder.fd(), file.c_str(), 0);
  });
}

}  // namespace velmora::record
