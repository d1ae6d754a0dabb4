// Pairs the runs NAME/measure and NAME/floor of one benchmark binary and, after
// the usual console output, prints one row per NAME:
//   NAME  measure=X floor=Y ratio=R goal=G ok|SLOW
// where R = measure / floor and G is the measure's counters["goal"]. Times are
// CPU times, except for runs with manual time (UseManualTime), whose own
// measured spans are taken. With repetitions, each side is its fastest run:
// on a shared machine, other work only ever slows a run down.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::bench {

enum class Role { measure, floor };

struct RoleName {
  std::string name;  // the run name without its measure/floor part
  Role role;
};
// "putpixel/measure" -> {"putpixel", measure}; "fill/floor/40" -> {"fill/40", floor};
// nullopt for a name with neither part.
std::optional<RoleName> split_role(const std::string& run_name);

// "3.10ns", "12.5us", "1.20ms", "2.00s": three significant digits.
std::string format_time(double nanoseconds);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // False when a benchmark failed or a measure has no floor, floor no measure
  // or measure no goal: the rows would mean nothing.
  bool complete() const { return complete_; }

 private:
  struct Sample {
    std::optional<double> ns;  // the fastest repetition so far
  };
  struct Pair {
    Sample measure;
    Sample floor;
    std::optional<double> goal;
  };
  void record(const Run& run);

  std::map<std::string, Pair> pairs_;
  bool complete_ = true;
};

}  // namespace velmora::bench
