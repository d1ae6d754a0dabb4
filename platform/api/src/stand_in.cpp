/*
 * Opens another backend before putting it in the place of the current one, and leaves its entry in
 * the state, from which end_run has the note printed.
 */
#include "stand_in.h"

#include <cstdio>

namespace velmora::platform {

bool open_stand_in_instead(State& s, const backends::SurfaceRequest& request) {
  // A screen saver's window is drawn into or not at all.
  if (s.settings.video_given || s.settings.saver) return false;
  const backends::Entry* entry = backends::stand_in();
  if (entry == nullptr || s.settings.video == entry->name) return false;
  std::unique_ptr<backends::Backend> stand_in = entry->create();
  // Opened while still a local, so a failure destroys it here and leaves s with its old backend.
  if (!stand_in || stand_in->open(request) != backends::OpenStatus::ok) return false;
  s.surface.backend = std::move(stand_in);
  s.surface.stood_in = entry;
  return true;
}

void tell_stood_in(State& s) {
  const backends::Entry* entry = s.surface.stood_in;
  if (entry == nullptr || s.run != Run::program) return;
  s.surface.stood_in = nullptr;
  if (entry->stand_in_note == nullptr) return;
  std::fprintf(stderr, "%s\n", entry->stand_in_note);
  std::fflush(stderr);
}

}  // namespace velmora::platform
