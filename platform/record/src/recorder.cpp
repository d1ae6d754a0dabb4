#include "velmora/record/recorder.h"

#include "atomic_file.h"
#include "record_name.h"
#include "recorders.h"

namespace velmora::record {

std::unique_ptr<Recorder> Recorder::open(const std::string& value, std::string& error) {
  auto name = parse_record_name(value, error);
  if (!name) return nullptr;
  std::string temp_path = temp_path_for(value);
  if (!prepare_place(*name, temp_path, error)) return nullptr;
  switch (name->kind) {
    case RecordKind::last_frame: return make_last_frame_recorder(*name, std::move(temp_path));
    case RecordKind::numbered: return make_numbered_recorder(*name, std::move(temp_path));
    case RecordKind::animation: return make_gif_recorder(*name, std::move(temp_path));
  }
  return nullptr;
}

}  // namespace velmora::record
