// The MP4 writer's CPU against the ffmpeg command line's, on the same frames
// with the same settings, in the same run:
//   mp4_encode_P   the CPU a headless run of P spends with VELMORA_RECORD=run.mp4
//                  beyond the same run without recording, per frame; floor:
//                  ffmpeg encoding that run's frames from PNGs (each page pixel
//                  2 x 2, H.264 veryfast CRF 12, yuv420p, BT.709, +faststart),
//                  per frame. Goal 1.1.
// A table of 10 s of each program as GIF and MP4 (size, encode CPU) is
// printed beside the rows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora::record_bench {
namespace {

namespace fs = std::filesystem;

constexpr int frames = 600;  // 10 s at 60 a second, after the title

// CPU seconds (user and system) of the children waited for so far.
double children_cpu() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs argv with env on top of ours; the CPU it took, or a negative number.
double run_cpu(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const double before = children_cpu();
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& entry : env) putenv(const_cast<char*>(entry.c_str()));
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return children_cpu() - before;
}

struct Encoded {
  double ours = -1;       // CPU seconds a frame
  double ffmpeg = -1;     // CPU seconds a frame
  double gif_cpu = -1;    // CPU seconds a frame
  std::uintmax_t mp4_size = 0, gif_size = 0;
  std::string failure;
};

const Encoded& encoded(const std::string& program) {
  static std::map<std::string, Encoded> done;
  if (auto found = done.find(program); found != done.end()) return found->second;
  Encoded& e = done[program];
  char folder[] = "/tmp/velmora-mp4-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    e.failure = "no temporary folder";
    return e;
  }
  const fs::path dir = folder;
  const std::string path = std::string(VELMORA_BUILD_DIR) + "/" + program + "/" + program;
  const std::vector<std::string> common{"VELMORA_VIDEO=headless", "VELMORA_FPS=60", "VELMORA_SEED=1",
                                        "VELMORA_FRAMES=" + std::to_string(frames)};
  auto with = [&](const std::string& record) {
    auto env = common;
    if (!record.empty()) env.push_back("VELMORA_RECORD=" + record);
    return env;
  };
  fs::create_directory(dir / "frames");
  const double bare = run_cpu({path}, with(""));
  const double mp4 = run_cpu({path}, with((dir / "run.mp4").string()));
  const double gif = run_cpu({path}, with((dir / "run.gif").string()));
  const double pngs = run_cpu({path}, with((dir / "frames/%04d.png").string()));
  if (bare < 0 || mp4 < 0 || gif < 0 || pngs < 0) {
    e.failure = program + " did not end well";
    fs::remove_all(dir);
    return e;
  }
  long shown = 0;
  for (const auto& entry : fs::directory_iterator(dir / "frames")) shown += entry.is_regular_file();
  const double ffmpeg = run_cpu(
      {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-framerate", "60", "-i", (dir / "frames/%04d.png").string(),
       "-vf", "scale=iw*2:ih*2:flags=neighbor:out_color_matrix=bt709:out_range=tv", "-c:v", "libx264", "-preset",
       "veryfast", "-crf", "12", "-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709",
       "-color_trc", "iec61966-2-1", "-color_range", "tv", "-movflags", "+faststart", (dir / "cli.mp4").string()},
      {});
  if (ffmpeg < 0) {
    e.failure = "ffmpeg did not end well (apt-get install ffmpeg)";
  } else {
    e.ours = (mp4 - bare) / static_cast<double>(shown);
    e.gif_cpu = (gif - bare) / static_cast<double>(shown);
    e.ffmpeg = ffmpeg / static_cast<double>(shown);
    e.mp4_size = fs::file_size(dir / "run.mp4");
    e.gif_size = fs::file_size(dir / "run.gif");
  }
  fs::remove_all(dir);
  return e;
}

void measure(benchmark::State& state, std::string program) {
  const Encoded& e = encoded(program);
  if (!e.failure.empty()) {
    state.SkipWithError(e.failure.c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime(e.ours);
  state.counters["goal"] = 1.1;
}

void floor(benchmark::State& state, std::string program) {
  const Encoded& e = encoded(program);
  if (!e.failure.empty()) {
    state.SkipWithError(e.failure.c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime(e.ffmpeg);
}

constexpr const char* programs[] = {"rockfield", "lattice", "tumble", "globe"};

const bool registered = [] {
  for (const char* program : programs) {
    const std::string name = std::string("mp4_encode_") + program;
    benchmark::RegisterBenchmark((name + "/measure").c_str(), measure, program)
        ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/floor").c_str(), floor, program)
        ->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  // The README's table, once every run is done.
  std::atexit([] {
    std::printf("\n10 s of each program (600 frames after the title), recorded headless:\n");
    std::printf("| program | GIF size | GIF encode CPU a frame | MP4 size | MP4 encode CPU a frame |\n|---|---|---|---|---|\n");
    for (const char* program : programs) {
      const Encoded& e = encoded(program);
      if (!e.failure.empty()) continue;
      std::printf("| %s | %.2f MB | %.2f ms | %.2f MB | %.2f ms |\n", program, static_cast<double>(e.gif_size) / 1e6,
                  e.gif_cpu * 1e3, static_cast<double>(e.mp4_size) / 1e6, e.ours * 1e3);
    }
  });
  return true;
}();

}  // namespace
}  // namespace velmora::record_bench
