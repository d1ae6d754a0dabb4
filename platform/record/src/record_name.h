// What a VELMORA_RECORD value asks for, and the place it names made ready.
#pragma once

#include <optional>
#include <string>

#include "record_lock.h"

namespace velmora::record {

enum class RecordKind { last_frame, numbered, animation, video };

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

// The kind and parts of a value, its names short enough for the file
// system; nullopt and a one-line reason otherwise.
std::optional<RecordName> parse_record_name(const std::string& value, std::string& error);

// Makes the place ready: creates missing folders, refuses a folder or device
// in place of the file, takes the target's lock (refused while another run
// holds it), removes what killed runs left beside the target, refuses a
// numbered name whose files exist already, and checks that the folder can
// be written by creating and removing temp_path there. The lock, held for
// the run; nullopt with a one-line reason, and the folders it created
// removed again.
std::optional<RecordLock> prepare_place(const RecordName& name, const std::string& temp_path, std::string& error);

}  // namespace velmora::record
