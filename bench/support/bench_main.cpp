// main() of every benchmark binary: Google Benchmark's console output, then
// the ratio rows. Exits 1 when a benchmark failed or a pair is incomplete;
// a measure over its goal is reported as SLOW, not as a failure.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "velmora/bench/ratio_reporter.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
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
  return reporter.complete() ? 0 : 1;
}
