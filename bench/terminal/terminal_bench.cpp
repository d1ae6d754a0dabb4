// What showing the programs in a terminal costs: each program runs for real
// in tmux, paced to 60 frames a second, and the same run headless gives
// what the program itself costs.
//   terminal_cpu_rockfield, terminal_cpu_lattice   CPU per frame the
//       terminal adds at 160 x 50, against a budget of the 16.7 ms a frame
//       lasts (goal: 1 ms)
//   terminal_bytes_rockfield, terminal_bytes_lattice   bytes sent per frame,
//       against a budget of 4 KiB a frame (goal for rockfield: under it on
//       average; lattice, which turns every face each frame, twice it)
//   terminal_frame_PROGRAM_160x50, terminal_frame_PROGRAM_300x90   the
//       program's whole CPU per frame in the terminal, against a budget of
//       0.25 ms
//   terminal_size_PROGRAM   CPU per frame at 300 x 90 against 160 x 50: the
//       cost follows the change, not the cells (goal: at most 1.3 times)
//   terminal_still_frame_160x50, terminal_still_frame_300x90   a frame that
//       changes nothing (the test probe's still picture), against a budget
//       of 50 us
//   terminal_kitty_rockfield, terminal_kitty_lattice   the program's CPU per frame in kitty (on a
//       private Xvfb), where each changed frame goes whole as kitty's own
//       picture, against a budget of the 16.7 ms a frame lasts
// Title screens are left out: each figure is the difference between a long
// and a short run of the same seed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#ifdef VELMORA_KITTY_BENCH
#include "velmora/test_support/x_server.h"
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace velmora::terminal_bench {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double frame_seconds = 1.0 / 60;
constexpr long short_run = 60;
constexpr long long_run = 360;
constexpr auto hang_guard = 300s;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Starts argv with standard input and output on /dev/null and env added to
// ours (less any display, tmux or Velmora setting); -1 when it could not.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> strings = env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    if (entry.rfind("VELMORA_", 0) != 0 && entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("TMUX", 0) != 0)
      strings.push_back(entry);
  }
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// Runs argv to its end; false when it could not.
bool run(const std::vector<std::string>& args, const std::vector<std::string>& env, rusage* usage = nullptr) {
  const pid_t pid = spawn(args, env);
  if (pid < 0) return false;
  int status = 0;
  rusage own{};
  if (wait4(pid, &status, 0, usage ? usage : &own) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double seconds_of(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Run {
  double cpu_seconds;
  double bytes;
};

std::string program_path(const std::string& name) {
  return (fs::path(VELMORA_BUILD_DIR) / name / name).string();
}

// Waits for the CPU timer's line (user and system microseconds, status) of
// a run that ends well; nothing when it fails or never ends.
std::optional<Run> timed_run(const std::string& times) {
  const auto give_up = std::chrono::steady_clock::now() + hang_guard;
  while (!fs::exists(times) && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(20ms);
  std::istringstream line(read_file(times));
  long user = 0, system = 0;
  int status = -1;
  if (line >> user >> system >> status && status == 0) return Run{static_cast<double>(user + system) * 1e-6, 0};
  return std::nullopt;
}

// The program headless, for its own CPU.
std::optional<Run> headless_run(const std::string& program, long frames) {
  rusage usage{};
  if (!run({program_path(program)},
           {"VELMORA_VIDEO=headless", "VELMORA_FPS=60", "VELMORA_SEED=1", "VELMORA_FRAMES=" + std::to_string(frames)},
           &usage))
    return std::nullopt;
  return Run{seconds_of(usage), 0};
}

struct Cells {
  int columns, rows;
};
constexpr Cells usual_cells{160, 50};
constexpr Cells large_cells{300, 90};

std::string cells_name(Cells cells) { return std::to_string(cells.columns) + "x" + std::to_string(cells.rows); }

// The program (a path) in a tmux window of these cells: its CPU, and every
// byte it wrote.
std::optional<Run> terminal_run(const std::string& path, long frames, Cells cells, const std::string& env = "") {
  char pattern[] = "/tmp/velmora-terminal-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return std::nullopt;
  const fs::path dir(pattern);
  const std::string socket = "velmora-bench-" + dir.filename().string();
  const std::string go = (dir / "go").string(), times = (dir / "times").string();
  std::ofstream(dir / "run.sh")
      << "unset DISPLAY WAYLAND_DISPLAY\n"
      << "while [ ! -e " << quoted(go) << " ]; do sleep 0.05; done\n"
      << env << " VELMORA_VIDEO=terminal VELMORA_FPS=60 VELMORA_SEED=1 VELMORA_FRAMES=" << frames << " "
      << quoted(VELMORA_CPU_TIMER) << " " << quoted(times + ".new") << " " << quoted(path) << "\n"
      << "mv " << quoted(times + ".new") << " " << quoted(times) << "\n"
      << "exec sleep 3600\n";
  const auto tmux = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/tmux", "-L", socket});
    return run(args, {});
  };
  std::optional<Run> result;
  if (tmux({"-f", "/dev/null", "new-session", "-d", "-s", "bench", "-x", std::to_string(cells.columns), "-y",
            std::to_string(cells.rows),
            "sh " + quoted((dir / "run.sh").string())}) &&
      tmux({"pipe-pane", "-o", "-t", "bench", "cat > " + quoted((dir / "bytes").string())})) {
    std::ofstream(go) << "go\n";
    result = timed_run(times);
  }
  tmux({"kill-server"});
  // The pipe's cat has written everything once the pane is gone.
  if (result) {
    std::this_thread::sleep_for(100ms);
    result->bytes = static_cast<double>(fs::file_size(dir / "bytes"));
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return result;
}

#ifdef VELMORA_KITTY_BENCH
// The program in Debian's kitty on a private X server, which answers the
// graphics query itself, so that the program sends its frames as kitty's
// own pictures: the program's CPU. kitty's window keeps its usual size.
std::optional<Run> kitty_run(const std::string& program, long frames) {
  static const test_support::XServer server;
  if (!server.failure().empty()) return std::nullopt;
  char pattern[] = "/tmp/velmora-kitty-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return std::nullopt;
  const fs::path dir(pattern);
  const std::string times = (dir / "times").string();
  std::ofstream(dir / "run.sh") << "VELMORA_VIDEO=terminal VELMORA_FPS=60 VELMORA_SEED=1 VELMORA_FRAMES=" << frames
                                << " " << quoted(VELMORA_CPU_TIMER) << " " << quoted(times + ".new") << " "
                                << quoted(program_path(program)) << "\n"
                                << "mv " << quoted(times + ".new") << " " << quoted(times) << "\n";
  const pid_t kitty = spawn({test_support::find_tool("kitty"), "-o", "linux_display_server=x11", "-o",
                             "font_size=8", "sh", (dir / "run.sh").string()},
                            {"DISPLAY=" + server.display()});
  std::optional<Run> result;
  if (kitty > 0) {
    result = timed_run(times);
    kill(kitty, SIGTERM);
    waitpid(kitty, nullptr, 0);
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return result;
}

// CPU per frame the program spends in kitty, sending each changed frame
// whole as a picture.
void kitty_frame(benchmark::State& state, const char* program) {
  if (test_support::find_tool("kitty").empty()) {
    state.SkipWithError("kitty is not installed");
    return;
  }
  const auto t_long = kitty_run(program, long_run);
  const auto t_short = kitty_run(program, short_run);
  if (!t_long || !t_short) {
    state.SkipWithError("a run in kitty on Xvfb failed");
    return;
  }
  const double per = (t_long->cpu_seconds - t_short->cpu_seconds) / static_cast<double>(long_run - short_run);
  for (auto _ : state) state.SetIterationTime(std::max(per, 1e-9));
  state.counters["goal"] = 1.0;
  state.counters["budget"] = frame_seconds;
}
#endif

// Per frame of the animation in the terminal: the long run less the short
// one.
struct InTerminal {
  double cpu_seconds;
  double bytes;
};

std::optional<InTerminal> measure_in_terminal(const std::string& path, Cells cells, const std::string& env = "") {
  static std::map<std::string, InTerminal> measured;
  const std::string key = path + " " + cells_name(cells) + " " + env;
  if (auto found = measured.find(key); found != measured.end()) return found->second;
  const auto t_long = terminal_run(path, long_run, cells, env);
  const auto t_short = terminal_run(path, short_run, cells, env);
  if (!t_long || !t_short) return std::nullopt;
  const double frames = static_cast<double>(long_run - short_run);
  const InTerminal per{(t_long->cpu_seconds - t_short->cpu_seconds) / frames, (t_long->bytes - t_short->bytes) / frames};
  measured[key] = per;
  return per;
}

struct PerFrame {
  double added_cpu_seconds;
  double bytes;
};

std::optional<PerFrame> measure_program(const std::string& program) {
  static std::map<std::string, PerFrame> measured;
  if (auto found = measured.find(program); found != measured.end()) return found->second;
  const auto terminal = measure_in_terminal(program_path(program), usual_cells);
  const auto h_long = headless_run(program, long_run);
  const auto h_short = headless_run(program, short_run);
  if (!terminal || !h_long || !h_short) return std::nullopt;
  const double frames = static_cast<double>(long_run - short_run);
  const double headless = (h_long->cpu_seconds - h_short->cpu_seconds) / frames;
  PerFrame per{terminal->cpu_seconds - headless, terminal->bytes};
  measured[program] = per;
  return per;
}

bool have_tmux(benchmark::State& state) {
  if (access("/usr/bin/tmux", X_OK) == 0) return true;
  state.SkipWithError("tmux is not installed");
  return false;
}

void cpu_per_frame(benchmark::State& state, const char* program) {
  if (!have_tmux(state)) return;
  const auto per = measure_program(program);
  if (!per) {
    state.SkipWithError("a run in tmux or headless failed");
    return;
  }
  for (auto _ : state) state.SetIterationTime(std::max(per->added_cpu_seconds, 1e-9));
  state.counters["goal"] = 0.001 / frame_seconds;
  state.counters["budget"] = frame_seconds;
}

void bytes_per_frame(benchmark::State& state, const char* program, double goal) {
  if (!have_tmux(state)) return;
  const auto per = measure_program(program);
  if (!per) {
    state.SkipWithError("a run in tmux or headless failed");
    return;
  }
  for (auto _ : state) state.SetIterationTime(std::max(per->bytes, 1.0) * 1e-9);
  state.counters["goal"] = goal;
  state.counters["budget_bytes"] = 4096;
}

// The whole program's CPU per frame in the terminal.
void program_frame(benchmark::State& state, const char* program, Cells cells) {
  if (!have_tmux(state)) return;
  const auto per = measure_in_terminal(program_path(program), cells);
  if (!per) {
    state.SkipWithError("a run in tmux failed");
    return;
  }
  for (auto _ : state) state.SetIterationTime(std::max(per->cpu_seconds, 1e-9));
  state.counters["goal"] = 1.0;
  state.counters["budget"] = 0.25e-3;
}

// A still picture: every frame is the one before.
void still_frame(benchmark::State& state, Cells cells) {
#ifdef VELMORA_TERMINAL_PROBE
  if (!have_tmux(state)) return;
  const auto per = measure_in_terminal(VELMORA_TERMINAL_PROBE, cells, "PROBE_PICTURE=stripes");
  if (!per) {
    state.SkipWithError("a run in tmux failed");
    return;
  }
  for (auto _ : state) state.SetIterationTime(std::max(per->cpu_seconds, 1e-9));
  state.counters["goal"] = 1.0;
  state.counters["budget"] = 50e-6;
#else
  (void)cells;
  state.SkipWithError("the tests' terminal probe is not built");
#endif
}

// Each figure comes from whole runs of seconds: once each.
const bool registered = [] {
  for (const char* program : {"rockfield", "lattice"}) {
    const std::string cpu = std::string("terminal_cpu_") + program;
    const std::string bytes = std::string("terminal_bytes_") + program;
    benchmark::RegisterBenchmark((cpu + "/measure").c_str(), cpu_per_frame, program)
        ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    // Lattice turns every face each frame: twice the budget at most.
    const double goal = std::string(program) == "rockfield" ? 1.0 : 2.0;
    benchmark::RegisterBenchmark((bytes + "/measure").c_str(), bytes_per_frame, program, goal)
        ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
  }
  for (const char* program : {"rockfield", "lattice", "tumble", "globe"}) {
    for (const Cells cells : {usual_cells, large_cells}) {
      const std::string name = std::string("terminal_frame_") + program + "_" + cells_name(cells);
      benchmark::RegisterBenchmark((name + "/measure").c_str(), program_frame, program, cells)
          ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    // The larger terminal against the usual one, both from the runs above.
    const std::string size = std::string("terminal_size_") + program;
    benchmark::RegisterBenchmark((size + "/measure").c_str(),
                                 [program](benchmark::State& state) {
                                   program_frame(state, program, large_cells);
                                   state.counters.erase("budget");
                                   state.counters["goal"] = 1.3;
                                 })
        ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((size + "/floor").c_str(),
                                 [program](benchmark::State& state) {
                                   program_frame(state, program, usual_cells);
                                   state.counters.clear();
                                 })
        ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
  }
#ifdef VELMORA_KITTY_BENCH
  // Every changed frame goes whole: the one that changes little and the
  // one that changes most.
  for (const char* program : {"rockfield", "lattice"}) {
    const std::string name = std::string("terminal_kitty_") + program;
    benchmark::RegisterBenchmark((name + "/measure").c_str(), kitty_frame, program)
        ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
#endif
  for (const Cells cells : {usual_cells, large_cells}) {
    const std::string name = "terminal_still_frame_" + cells_name(cells);
    benchmark::RegisterBenchmark((name + "/measure").c_str(), still_frame, cells)
        ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace velmora::terminal_bench
