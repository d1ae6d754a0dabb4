// main() of every benchmark binary: Google Benchmark's console output, then
// the ratio rows. Exits 1 when a benchmark failed or a pair is incomplete;
// a measure over its goal is reported as SLOW, not as a failure.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "velmora/bench/ratio_reporter.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Not tabular: the goal counter of the measures would split the table.
  auto options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
  velmora::bench::RatioReporter reporter(options);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.complete() ? 0 : 1;
}
