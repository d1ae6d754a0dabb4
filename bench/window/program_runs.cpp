/*
 * Runs a real program once on a private X server, or in weston nested in one, and turns the
 * present times it logs into frame intervals, CPU per frame and pixels per frame. shown_frames
 * picks the display, has run_program start the program and wait for it, then lets read_log reduce
 * the log before the folder holding it is removed. Results, servers and the compositor are kept in
 * function statics, so later rows with the same case reuse the run. Errors travel as text in
 * failure, where an empty string means success.
 */
#include "program_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <tuple>

#include "velmora/test_support/default_signals.h"
#include "velmora/test_support/weston.h"
#include "velmora/test_support/x_server.h"

extern char** environ;

namespace velmora::window_bench {

namespace {

// The three add up to 9 s, which sets how long a run lasts. read_log finds the title's end from
// the log, not from title_seconds.
constexpr double title_seconds = 2.5;
constexpr double settling_seconds = 0.5;
constexpr double measured_seconds = 6.0;

// The child changes folder before path is executed, so VELMORA_BUILD_DIR has to be absolute.
std::string program_path(const std::string& program) {
  return std::string(VELMORA_BUILD_DIR) + "/" + program + "/" + program;
}

// This process's environment without VELMORA_*, SDL_* and the desktop's
// own, and the run's.
std::vector<std::string> run_environment(const RunCase& run, const std::string& display,
                                         const std::string& log, const test_support::Weston* weston) {
  std::vector<std::string> env;
  // rfind with position 0 tests for a prefix. Inherited settings are dropped because they would
  // otherwise stand beside the run's own values appended below.
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    if (entry.rfind("VELMORA_", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SDL_", 0) == 0 ||
        entry.rfind("WAYLAND_DISPLAY=", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  if (weston)
    env.insert(env.end(), {"WAYLAND_DISPLAY=" + weston->socket(), "XDG_RUNTIME_DIR=" + weston->runtime_dir()});
  // 9 s is 540 frames at 60 a second and 270 at 30. At fps 0 the product is 0, so no
  // VELMORA_FRAMES is passed and run_program ends the run by signal.
  const double frames = (title_seconds + settling_seconds + measured_seconds) * run.fps;
  env.insert(env.end(), {"DISPLAY=" + display, "VELMORA_VIDEO=window", "VELMORA_FPS=" + std::to_string(run.fps),
                         "VELMORA_PRESENT_TIMES=" + log, "VELMORA_SEED=1"});
  if (run.fps > 0) env.push_back("VELMORA_FRAMES=" + std::to_string(static_cast<long>(frames)));
  if (run.screen == Screen::full || run.screen == Screen::full_4k) env.push_back("VELMORA_FULLSCREEN=1");
  if (!run.key_recording.empty()) env.push_back("VELMORA_KEY_RECORDING=" + run.key_recording);
  return env;
}

// Starts the program and waits for its end; an unpaced run is ended by
// SIGINT (as Ctrl+C) after its time.
// Presses the recording key (Ctrl+F6: xdotool sends no Ctrl+Alt+F5 that SDL
// sees as F5) in the program's window once it is there and
// takes keys, during the title.
bool press_recording_key(const RunCase& run, const std::string& display) {
  const std::string find = "DISPLAY=" + display + " xdotool search --sync --name '^" + run.program +
                           " - Velmora$' >/dev/null 2>&1";
  // A non-zero status also covers a shell that finds no xdotool, which is why the caller's message
  // names the package.
  if (std::system(find.c_str()) != 0) return false;
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::string press = "DISPLAY=" + display + " xdotool search --name '^" + run.program +
                            " - Velmora$' key --window %1 ctrl+F6 >/dev/null 2>&1";
  return std::system(press.c_str()) == 0;
}

std::string run_program(const RunCase& run, const std::string& display, const std::string& log,
                        const std::string& folder, const test_support::Weston* weston) {
  std::vector<std::string> env = run_environment(run, display, log, weston);
  // envp and argv point into env and path, so neither may change until posix_spawn has returned.
  // Both arrays end with a null pointer.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program_path(run.program);
  std::vector<char*> argv{path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The key's recording lands in the run's own folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // Ends by SIGINT even when started from a shell that ignores it.
  const test_support::DefaultSignals attributes;
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, path.c_str(), &actions, attributes.get(), argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (spawned != 0) return "cannot start " + path + ": " + std::strerror(spawned);
  if (!run.key_recording.empty() && !press_recording_key(run, display)) {
    // The waitpid after the kill reaps the child, so a failed key press leaves no zombie behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return "cannot press the recording key (apt-get install xdotool)";
  }
  if (run.fps == 0) {
    std::this_thread::sleep_for(
        std::chrono::duration<double>(title_seconds + settling_seconds + measured_seconds + 1.0));
    kill(pid, SIGINT);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by a signal fails here too, so an unpaced program has to turn SIGINT into an ordinary
  // exit with status 0.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run.program + " did not end well";
  if (!run.key_recording.empty() &&
      !std::filesystem::exists(folder + "/" + run.program + "-0000." + run.key_recording))
    return "the key's recording was not written";
  return {};
}

ShownFrames read_log(const std::string& log) {
  ShownFrames shown;
  // A log that cannot be opened yields no lines and ends below as too few frames.
  std::ifstream in(log);
  struct Line {
    double at, cpu, pixels;
  };
  std::vector<Line> lines;
  double at = 0, cpu = 0, pixels = 0;
  while (in >> at >> cpu >> pixels) lines.push_back({at, cpu, pixels});
  // The frames after the last long gap (the title's delay), once settled.
  std::size_t first = 0;
  // With presents at 0, 2.5 and 2.517 s, the 2.5 s gap makes first 1, and measuring starts at the
  // first present from 3.0 s on.
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i].at - lines[i - 1].at > 1.0) first = i;
  while (first < lines.size() && lines[first].at - lines[0].at < 0) ++first;
  const double start = first < lines.size() ? lines[first].at + settling_seconds : 0;
  while (first < lines.size() && lines[first].at < start) ++first;
  // Ten presents give nine intervals, so an empty failure guarantees that the divisions by
  // counted, and by the number of intervals in the callers, are never by zero.
  if (lines.size() < first + 10) {
    shown.failure = "too few frames were shown";
    return shown;
  }
  for (std::size_t i = first + 1; i < lines.size(); ++i) shown.intervals.push_back(lines[i].at - lines[i - 1].at);
  const auto counted = static_cast<double>(lines.size() - 1 - first);
  // The cpu column is a running total, so its ends suffice: 0.30 s growing to 0.66 s over 360
  // intervals is 1 ms a frame. Pixels are logged per frame and are summed instead.
  shown.cpu_per_frame = (lines.back().cpu - lines[first].cpu) / counted;
  for (std::size_t i = first + 1; i < lines.size(); ++i) shown.pixels_per_frame += lines[i].pixels / counted;
  return shown;
}

}  // namespace

const ShownFrames& shown_frames(const RunCase& run) {
  static std::map<std::tuple<std::string, Screen, int, std::string>, ShownFrames> runs;
  auto key = std::make_tuple(run.program, run.screen, run.fps, run.key_recording);
  if (auto found = runs.find(key); found != runs.end()) return found->second;
  // The entry exists before the run, so a failure is kept as well and not tried again. References
  // into a std::map stay valid as it grows, so callers may hold the result.
  ShownFrames& shown = runs[key];
  // Each started the first time a run needs it, stopped when the process ends.
  static std::unique_ptr<test_support::XServer> desktop, desktop_4k;
  const bool is_4k = run.screen == Screen::full_4k;
  std::unique_ptr<test_support::XServer>& used = is_4k ? desktop_4k : desktop;
  if (!used) used = std::make_unique<test_support::XServer>(is_4k ? 3840 : 1920, is_4k ? 2160 : 1080);
  test_support::XServer& server = *used;
  if (!server.failure().empty()) {
    shown.failure = server.failure();
    return shown;
  }
  // Declared after the desktops, so at exit it is destroyed before the X server it is nested in.
  static std::unique_ptr<test_support::Weston> compositor;
  if (run.screen == Screen::wayland) {
    if (test_support::find_tool("weston").empty()) {
      shown.failure = "weston is not installed (apt-get install weston)";
      return shown;
    }
    if (!compositor) compositor = std::make_unique<test_support::Weston>(server, 1);
    if (!compositor->failure().empty()) {
      shown.failure = compositor->failure();
      return shown;
    }
  }
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char folder[] = "/tmp/velmora-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    shown.failure = "no temporary folder";
    return shown;
  }
  const std::string log = std::string(folder) + "/presents.txt";
  shown.failure =
      run_program(run, server.display(), log, folder, run.screen == Screen::wayland ? compositor.get() : nullptr);
  if (shown.failure.empty()) shown = read_log(log);
  std::filesystem::remove_all(folder);
  return shown;
}

}  // namespace velmora::window_bench
