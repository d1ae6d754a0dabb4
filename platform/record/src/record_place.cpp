/*
 * Turns a parsed record name into a place ready for writing, or into a refusal text. prepare_place
 * goes in a fixed order: create the folders, open the last one, look at the target, take the lock,
 * and after that clear old temporary files, count existing frames and try out the temporary file.
 * The steps after the lock rely on no other run recording into the same target. An early return is
 * undone by destructors: CreatedFolders takes its folders away again, and the half-filled
 * RecordPlace goes with the function.
 */
#include "record_place.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "atomic_file.h"
#include "side_files.h"

namespace velmora::record {
namespace {

constexpr const char* accepted_places = "accepted: a file in a folder that can be created and written";
constexpr const char* accepted_patterns =
    "accepted: a numbered name none of whose files exist yet (move or remove the old ones first)";
constexpr const char* accepted_alone = "accepted: one run recording into a file or numbered name at a time";

// The folders a run created, removed again unless the run goes ahead.
class CreatedFolders {
 public:
  // Goes backwards because make_folders adds a parent before its child: after a and a/b, a/b has
  // to go first. rmdir takes only an empty folder, so one that has gained other content stays, and
  // the failure is ignored.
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
  // Searching from index 1 steps over a leading slash: /a/b gives /a and then /a/b. On the last
  // round end is npos, and substr returns the whole path.
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    std::string part = folder.substr(0, end);
    if (!part.empty() && ::mkdir(part.c_str(), 0777) == 0) {
      made.add(part);
    } else if (!part.empty()) {
      struct stat st{};
      // EEXIST is the one error to look into further, since mkdir reports it for a folder and for
      // a plain file alike. Other errors end the walk with the part that failed.
      if (errno != EEXIST) {
        error_number = errno;
        failed = part;
        return false;
      }
      // stat follows symbolic links, so a link to a folder counts as a folder here.
      if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error_number = ENOTDIR;
        failed = part;
        return false;
      }
    }
    if (end == std::string::npos) return true;
  }
}

// The files of a numbered name that are already there.
long existing_frames(const RecordName& name, const Folder& folder) {
  // The prefix carries the folder part, while the names listed in a folder do not. For path
  // out/f%04d.png with prefix out/f, the file part is 4 characters shorter than the path, which
  // leaves f.
  const std::string file_prefix = name.prefix.substr(name.path.size() - name.file.size());
  long count = 0;
  folder.each_name([&](std::string_view file) {
    if (file.size() <= file_prefix.size() + name.suffix.size() || !file.starts_with(file_prefix) ||
        !file.ends_with(name.suffix))
      return;
    // The size test above leaves at least one character between prefix and suffix, so the two
    // cannot overlap. With prefix f and suffix .png, f0012.png gives 0012 and frame 12.
    std::string_view number = file.substr(file_prefix.size(), file.size() - file_prefix.size() - name.suffix.size());
    // A number padded with spaces is read without them, as from_chars does not skip blanks. If
    // there are only spaces, npos is cut to the size, the view becomes empty and from_chars
    // reports an error.
    number.remove_prefix(std::min(number.find_first_not_of(' '), number.size()));
    long frame = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), frame);
    // Drops names with other characters after the digits, numbers too large for a long, and
    // negative ones.
    if (error != std::errc{} || end != number.data() + number.size() || frame < 0) return;
    // The name frame would get, exactly: 7.png is not of the pattern %04d.png.
    if (name.file_of(frame) == file) ++count;
  });
  return count;
}

// "user 'NAME'", or "user NUMBER" for a number without an account.
std::string user_named(uid_t uid) {
  passwd entry{}, *found = nullptr;
  std::vector<char> buffer(16384);
  // getpwuid_r returns 0 with found null when the number has no account, so both are tested. A
  // failed lookup also falls back to the number.
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return "user " + quoted(found->pw_name);
  return "user " + std::to_string(uid);
}

// Why the lock of name could not be taken, as the refusal says it.
std::string lock_refusal(const RecordName& name, const Folder& folder, const RecordLock::Outcome& outcome) {
  const std::string lock = quoted(folder.shown(lock_name_for(name.locked_name())));
  switch (outcome.result) {
    case RecordLock::Result::taken: break;
    case RecordLock::Result::held_elsewhere:
      // With the same effective user on both sides, naming the owner would tell the reader nothing
      // new.
      if (outcome.owner == ::geteuid()) return refuse(name.path, "another run is recording into it", accepted_alone);
      return refuse(name.path, "another run is recording into it: " + user_named(outcome.owner) + " holds its lock " + lock,
                    accepted_alone);
    case RecordLock::Result::not_ours:
      return refuse(name.path, "its lock " + lock + " belongs to " + user_named(outcome.owner) + " and cannot be opened",
                    accepted_alone);
    // Leaves the switch for the refusal below, the one that uses the system error number in the
    // outcome.
    case RecordLock::Result::failed: break;
  }
  return refuse(name.path,
                "cannot write in folder " + quoted(folder.shown()) + ": " + std::strerror(outcome.error_number),
                accepted_places);
}

}  // namespace

std::optional<RecordPlace> prepare_place(const RecordName& name, std::string& error) {
  std::string failed;
  int error_number = 0;
  // Declared before place, so it is destroyed after it: what place holds in a new folder is let go
  // before rmdir is tried on that folder.
  CreatedFolders made;
  if (!name.folder.empty() && !make_folders(name.folder, made, failed, error_number)) {
    error = refuse(name.path, "cannot create folder " + quoted(failed) + ": " + std::strerror(error_number),
                   accepted_places);
    return std::nullopt;
  }
  // Needed for the refusal below, where there is no Folder to ask for its shown name.
  const std::string folder_shown = name.folder.empty() ? "." : name.folder;
  RecordPlace place;
  // The second argument is the path up to the file name, with its slash: out/ for out/f.gif, empty
  // for f.gif.
  place.folder = Folder::open(name.folder, name.path.substr(0, name.path.size() - name.file.size()), error_number);
  if (!place.folder) {
    error = refuse(name.path, "cannot write in folder " + quoted(folder_shown) + ": " + std::strerror(error_number),
                   accepted_places);
    return std::nullopt;
  }
  const Folder& folder = *place.folder;
  if (name.kind != RecordKind::numbered) {
    // Renaming over a device or a folder would replace it, not write to it.
    struct stat st{};
    // Flag 0 follows a symbolic link, so the link's target is judged. A target that does not exist
    // makes fstatat fail and passes.
    if (::fstatat(folder.fd(), name.file.c_str(), &st, 0) == 0 && !S_ISREG(st.st_mode)) {
      error = refuse(name.path, quoted(name.path) + " is not a regular file", accepted_places);
      return std::nullopt;
    }
  }
  const std::string locked_name = name.locked_name();
  const RecordLock::Outcome outcome = place.lock.take(place.folder, lock_name_for(locked_name));
  if (outcome.result != RecordLock::Result::taken) {
    error = lock_refusal(name, folder, outcome);
    return std::nullopt;
  }
  // Stays behind the lock, as does the count of frames: before it, another run could still be
  // adding files to the same target.
  remove_stale_temps(folder, locked_name);
  if (name.kind == RecordKind::numbered) {
    if (const long count = existing_frames(name, folder); count > 0) {
      error = refuse(name.path,
                     std::to_string(count) + (count == 1 ? " file of it already exists in " : " files of it already exist in ") +
                         quoted(folder.shown()),
                     accepted_patterns);
      return std::nullopt;
    }
  }
  place.temp_name = temp_name_for(locked_name);
  // Opens the very temporary name the recorder will use, so a folder that cannot be written is
  // refused now and not at the first frame. The target itself is left alone, as the probe is
  // discarded.
  AtomicFile probe(folder, name.file, place.temp_name);
  std::string reason;
  if (!probe.open(reason)) {
    error = refuse(name.path, "cannot write in folder " + quoted(folder.shown()) + ": " + std::strerror(probe.error_number()),
                   accepted_places);
    return std::nullopt;
  }
  probe.discard();
  // From here the folders belong to the run. Each return above leaves made filled, so its
  // destructor removes them.
  made.keep();
  return place;
}

}  // namespace velmora::record
