// main() of every benchmark binary. It runs itself in three processes, one
// after the other (--processes=N for another count), each with Google
// Benchmark's console output, then prints one row per measure: the median
// of the processes' ratios, with their spread. Exits 1 when a benchmark
// failed or a row is incomplete; a measure over its goal is reported as
// SLOW, not as a failure.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "velmora/bench/ratio_reporter.h"

extern char** environ;

namespace {

constexpr int default_processes = 3;
// Set in a process of the run: the file its rows go to.
constexpr const char* rows_variable = "VELMORA_BENCH_ROWS";

// Unless told otherwise, every benchmark runs seven times, measures and
// floors interleaved at random, so that both sides meet the same moments of
// a shared machine; the reporter takes the fastest run of each.
std::vector<char*> with_default_repetitions(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=7";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char min_time[] = "--benchmark_min_time=0.1";
  std::vector<char*> args(argv, argv + argc);
  const bool chosen = std::any_of(args.begin() + 1, args.end(), [](const char* a) {
    return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
  });
  if (!chosen) args.insert(args.begin() + 1, {repetitions, interleaving, min_time});
  args.push_back(nullptr);
  return args;
}

// One process of the run: the benchmarks, and the rows to the file.
int run_benchmarks(int argc, char** argv, const char* rows_file) {
  std::vector<char*> args = with_default_repetitions(argc, argv);
  argc = static_cast<int>(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Not tabular: the goal counter of the measures would split the table.
  auto options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
  velmora::bench::RatioReporter reporter(options);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::ofstream out(rows_file);
  for (const auto& row : reporter.rows()) out << velmora::bench::to_line(row) << "\n";
  out.close();
  return reporter.complete() && out ? 0 : 1;
}

// Runs this binary again with the same arguments, its rows going to file.
bool run_process(char** argv, const std::string& file) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, rows_variable, std::strlen(rows_variable)) != 0) env.emplace_back(*e);
  env.push_back(std::string(rows_variable) + "=" + file);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::cout.flush();
  pid_t pid = 0;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<velmora::bench::ProcessRow> read_rows(const std::string& file) {
  std::vector<velmora::bench::ProcessRow> rows;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (auto row = velmora::bench::from_line(line)) rows.push_back(*row);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* rows_file = std::getenv(rows_variable); rows_file && *rows_file)
    return run_benchmarks(argc, argv, rows_file);

  int processes = default_processes;
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--processes=", 12) == 0) {
      processes = std::atoi(argv[i] + 12);
      if (processes < 1 || processes > 99) {
        std::fprintf(stderr, "%s: --processes=%s: give a count from 1 to 99\n", argv[0], argv[i] + 12);
        return 2;
      }
    } else {
      args.push_back(argv[i]);
    }
  }
  args.push_back(nullptr);

  char folder[] = "/tmp/velmora-bench-rows-XXXXXX";
  if (!mkdtemp(folder)) {
    std::fprintf(stderr, "%s: no temporary folder for the rows\n", argv[0]);
    return 1;
  }
  bool complete = true;
  std::vector<std::vector<velmora::bench::ProcessRow>> rows;
  for (int p = 0; p < processes; ++p) {
    const std::string file = std::string(folder) + "/" + std::to_string(p);
    std::cout << "--- process " << p + 1 << " of " << processes << " ---\n";
    if (!run_process(args.data(), file)) complete = false;
    rows.push_back(read_rows(file));
    std::remove(file.c_str());
  }
  rmdir(folder);

  const velmora::bench::Summary summary = velmora::bench::summarize(rows);
  std::cout << "\n";
  for (const auto& row : summary.rows) std::cout << velmora::bench::format_row(row) << "\n";
  for (const auto& name : summary.missing) {
    std::cerr << name << ": not measured in every process\n";
    complete = false;
  }
  std::cout.flush();
  return complete ? 0 : 1;
}
