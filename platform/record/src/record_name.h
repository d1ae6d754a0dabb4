// What a VELMORA_RECORD value asks for, and the place it names made ready.
#pragma once

#include <optional>
#include <string>

namespace velmora::record {

enum class RecordKind { last_frame, numbered, animation };

struct RecordName {
  RecordKind kind;
  std::string path;    // the value itself; for numbered, the pattern
  std::string folder;  // "" for the current folder
  // numbered: the file of frame n is prefix + n (padded to width) + suffix
  std::string prefix;
  std::string suffix;
  char pad = ' ';
  int width = 0;

  std::string path_of(long frame) const;
};

// The kind and parts of a value; nullopt and a one-line reason otherwise.
std::optional<RecordName> parse_record_name(const std::string& value, std::string& error);

// Creates missing folders, refuses a folder or device in place of the file
// and checks that the folder can be written, by creating and removing
// temp_path there. False with a one-line reason.
bool prepare_place(const RecordName& name, const std::string& temp_path, std::string& error);

}  // namespace velmora::record
