// A file written whole or not at all: the bytes go to a temporary file beside
// the target, which replaces the target only once it is complete and on disk.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "folder.h"
#include "side_files.h"

namespace velmora::record {

// "cannot write 'PATH': REASON", the path escaped; the reason given or
// that of the errno value.
std::string write_error(const std::string& path, std::string_view reason);
std::string write_error(const std::string& path, int error_number);

class AtomicFile {
 public:
  // The file name in folder, written through temp_name there; folder must
  // outlive it.
  AtomicFile(const Folder& folder, std::string name, std::string temp_name);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Discards the temporary file unless committed.
  ~AtomicFile();

  // Creates the temporary file afresh (never through a link left there).
  bool open(std::string& error);
  bool write(std::span<const unsigned char> bytes, std::string& error);
  // The same without building a message (error_number() tells why);
  // safe in callbacks of C libraries.
  bool write_raw(std::span<const unsigned char> bytes) noexcept;
  // Flushes to disk, closes and renames over the target; a target of the
  // user's own keeps its permissions. Fails (ENOENT) when the folder is no
  // longer where it was named.
  bool commit(std::string& error);
  // Closes and removes the temporary file; the target is left as it was.
  void discard() noexcept;

  // The target as the user named it.
  std::string path() const { return folder_.shown(name_); }
  // The errno value of the last failure.
  int error_number() const { return error_number_; }
  // The open temporary file, for writers that seek and read back; -1 when closed.
  int descriptor() const { return fd_; }

 private:
  bool fail(std::string& error, int error_number);
  bool keep_mode_of_replaced() const;
  bool rename_into_place() const;

  const Folder& folder_;
  std::string name_;
  std::string temp_name_;
  int fd_ = -1;
  int error_number_ = 0;
};

// The whole of bytes as the file name in folder, through temp_name.
bool write_whole_file(const Folder& folder, const std::string& name, const std::string& temp_name,
                      std::span<const unsigned char> bytes, std::string& error);

}  // namespace velmora::record
