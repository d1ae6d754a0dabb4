// What a VELMORA_RECORD value asks for: the kind of recording and the names
// of the files it writes.
#pragma once

#include <optional>
#include <string>

namespace velmora::record {

enum class RecordKind { last_frame, numbered, animation, video };

struct RecordName {
  RecordKind kind;
  std::string path;    // the value itself; for numbered, the pattern
  std::string folder;  // "" for the current folder
  std::string file;    // the part of path after its last '/'
  // numbered: the file of frame n is prefix + n (padded to width) + suffix
  std::string prefix;
  std::string suffix;
  char pad = ' ';
  int width = 0;

  std::string path_of(long frame) const;
  // path_of(frame) without its folder.
  std::string file_of(long frame) const;
  // The file's name, or for a numbered name the pattern as every spelling
  // of its number gives it, digits and blanks beside it included: "%d",
  // "%1d", "%04d" and "1%d" make names in common, so they share one lock.
  std::string locked_name() const;
};

// The kind and parts of a value, its names short enough for the file
// system; nullopt and a one-line reason otherwise.
std::optional<RecordName> parse_record_name(const std::string& value, std::string& error);

// "VELMORA_RECORD='VALUE': REASON; ACCEPTED", the value escaped.
std::string refuse(const std::string& value, const std::string& reason, const char* accepted);
// 'TEXT', escaped.
std::string quoted(std::string_view text);

}  // namespace velmora::record
