#include "state.h"

#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "frames.h"
#include "picture_keys.h"
#include "saver_arguments.h"
#include "settings_source.h"
#include "signals.h"
#include "stand_in.h"
#include "standard_streams.h"

namespace velmora::platform {

// Never destroyed: the exit handler and late static destructors still use it.
State* detail::current = nullptr;

using detail::current;

namespace {

// Each line of a message on stderr as the platform's own.
void tell(const std::string& message) {
  std::size_t start = 0;
  while (start < message.size()) {
    const std::size_t end = std::min(message.find('\n', start), message.size());
    std::fprintf(stderr, "velmora: %.*s\n", static_cast<int>(end - start), message.data() + start);
    start = end + 1;
  }
  std::fflush(stderr);
}

[[noreturn]] void refuse_to_start(const std::string& message) {
  tell(message);
  std::exit(2);
}

#ifdef __GLIBC__
// The run's end comes after the program's own: a recording that failed turns
// the program's status 0 into its own, so that a script can tell; a program
// that failed itself keeps its status.
void end_at_exit(int status, void*) {
  end_run(*current);
  if (status == 0 && !current->recording.failure_told.empty()) {
    std::fflush(nullptr);
    std::_Exit(recording_failed_status);
  }
}
void call_at_exit() { on_exit(end_at_exit, nullptr); }
#else
void end_at_exit() { end_run(*current); }
void call_at_exit() { std::atexit(end_at_exit); }
#endif

}  // namespace

State& detail::start_from_environment() {
  keep_standard_streams_open();
  // From here on a signal is a key press, whatever moment of start-up it meets.
  install_signal_handlers(nullptr);
  const Environment given = given_settings();
  for (const std::string& line : unknown_settings(given, run_place())) tell(line);
  auto parsed = parse_settings(given, run_place(), process_arguments());
  if (const auto* error = std::get_if<std::string>(&parsed)) refuse_to_start(*error);
  Settings settings = std::get<Settings>(std::move(parsed));
  if (module_wants_headless()) settings.video = "headless";

  std::unique_ptr<record::Recorder> recorder;
  if (settings.record) {
    // A second signal while the files are made would end the run before the
    // handlers know of them.
    const EndingSignalsHeld held;
    std::string error;
    recorder = record::Recorder::open(*settings.record, error);
    if (!recorder) refuse_to_start(error);
    install_signal_handlers(recorder.get());
  }
  auto backend = backends::create(settings.video);  // the parser knows the names
  current = new State(std::move(settings), std::move(backend), std::move(recorder),
                      program_invocation_short_name, Run::program);
  call_at_exit();
  return *current;
}

State::State(Settings settings_in, std::unique_ptr<backends::Backend> backend_in,
             std::unique_ptr<record::Recorder> recorder_in, std::string program_in, Run run_in)
    : settings(std::move(settings_in)),
      program(std::move(program_in)),
      run(run_in) {
  surface.backend = std::move(backend_in);
  recording.recorder = std::move(recorder_in);
}

bool started() { return current != nullptr; }

void replace_state(std::unique_ptr<State> next) {
  if (current != nullptr) {
    end_run(*current);
    delete current;
  }
  current = next.release();
}

void State::picture_key(backends::PictureKey key) { take_picture_key(*this, key); }

void State::page_shown() { record_held_page(*this); }

void end_run(State& s) {
  if (s.ended) return;
  s.ended = true;
  record_held_page(s);
  finish_key_recording(s);
  if (s.recording.recorder) {
    std::string error;
    s.recording.recorder->shown_until(s.surface.backend->now());
    if (!s.recording.recorder->finish(error)) tell_recording_failure(s, error);
  }
  s.surface.backend->close();
  tell_stood_in(s);
}

}  // namespace velmora::platform
