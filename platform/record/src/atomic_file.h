// A file written whole or not at all: the bytes go to a temporary file beside
// the target, which replaces the target only once it is complete and on disk.
#pragma once

#include <span>
#include <string>

#include "side_files.h"

namespace velmora::record {

// "cannot write 'PATH': REASON" for the errno value.
std::string write_error(const std::string& path, int error_number);

class AtomicFile {
 public:
  AtomicFile(std::string path, std::string temp_path);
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
  // Flushes to disk, closes and renames over the target; a target that was
  // there keeps its permissions.
  bool commit(std::string& error);
  // Closes and removes the temporary file; the target is left as it was.
  void discard() noexcept;

  const std::string& path() const { return path_; }
  // The errno value of the last failure.
  int error_number() const { return error_number_; }
  // The open temporary file, for writers that seek and read back; -1 when closed.
  int descriptor() const { return fd_; }

 private:
  bool fail(std::string& error, int error_number);

  std::string path_;
  std::string temp_path_;
  int fd_ = -1;
  int error_number_ = 0;
};

// The whole of bytes as the file path, through temp_path.
bool write_whole_file(const std::string& path, const std::string& temp_path,
                      std::span<const unsigned char> bytes, std::string& error);

}  // namespace velmora::record
