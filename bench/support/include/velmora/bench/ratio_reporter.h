// Pairs the runs NAME/measure and NAME/floor of one benchmark binary into one
// row per NAME (see row_summary.h), after the usual console output. Times
// are CPU times, except for runs with manual time (UseManualTime), whose own
// measured spans are taken. With repetitions, each side is its fastest run:
// on a shared machine, other work only ever slows a run down.
//
// The measure's counters: "goal" (the ratio it must not pass), and instead
// of a floor run "budget" (a fixed budget in seconds) or "budget_bytes" (a
// measure of bytes, its manual time read as 1 ns a byte, against so many
// bytes). A floor whose name does not say what it is says it in its label
// (State::SetLabel), printed with the row.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "velmora/bench/row_summary.h"

namespace velmora::bench {

enum class Role { measure, floor };

struct RoleName {
  std::string name;  // the run name without its measure/floor part
  Role role;
};
// "putpixel/measure" -> {"putpixel", measure}; "fill/floor/40" -> {"fill/40", floor};
// nullopt for a name with neither part.
std::optional<RoleName> split_role(const std::string& run_name);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // False when a benchmark failed or a measure has no floor, floor no measure
  // or measure no goal: the rows would mean nothing.
  bool complete() const { return complete_; }
  // This process's rows, once Finalize has run.
  const std::vector<ProcessRow>& rows() const { return rows_; }

 private:
  struct Sample {
    std::optional<double> ns;  // the fastest repetition so far
  };
  struct Pair {
    Sample measure;
    Sample floor;
    std::optional<double> goal;
    std::optional<double> budget;
    Quantity quantity = Quantity::time;
    std::string compared;
  };
  void record(const Run& run);

  std::map<std::string, Pair> pairs_;
  std::vector<ProcessRow> rows_;
  bool complete_ = true;
};

}  // namespace velmora::bench
