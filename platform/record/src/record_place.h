// The place a VELMORA_RECORD value names, made ready for a run: its folder
// created and opened, its lock taken, what killed runs left there removed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "folder.h"
#include "record_lock.h"
#include "record_name.h"

namespace velmora::record {

struct RecordPlace {
  std::shared_ptr<const Folder> folder;
  RecordLock lock;        // held for the run
  std::string temp_name;  // the run's temporary file in the folder
};

// Creates missing folders, refuses a folder or device in place of the file,
// takes the target's lock (refused while another run holds it), removes
// what killed runs left beside the target, refuses a numbered name whose
// files exist already, and checks that the folder can be written by
// creating and removing the temporary file there. nullopt with a one-line
// reason otherwise, and the folders it created removed again.
std::optional<RecordPlace> prepare_place(const RecordName& name, std::string& error);

}  // namespace velmora::record
