#include "velmora/bench/ratio_reporter.h"

#include <algorithm>
#include <sstream>

namespace velmora::bench {

std::optional<RoleName> split_role(const std::string& run_name) {
  std::vector<std::string> parts;
  std::stringstream in(run_name);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  auto role_part = std::find_if(parts.begin(), parts.end(),
                                [](const std::string& p) { return p == "measure" || p == "floor"; });
  if (role_part == parts.end()) return std::nullopt;
  Role role = *role_part == "measure" ? Role::measure : Role::floor;
  // Only the first matching part is removed; any arguments after it stay in the name, so each
  // argument value forms its own pair.
  parts.erase(role_part);
  std::string name;
  for (const auto& part : parts) name += (name.empty() ? "" : "/") + part;
  return RoleName{name, role};
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const auto& run : runs) record(run);
}

void RatioReporter::record(const Run& run) {
  // A run with manual time (a span it measured itself, such as a frame
  // interval) is paired by its name without that suffix and read as time.
  const bool manual = run.run_name.time_type == "manual_time";
  benchmark::BenchmarkName name = run.run_name;
  name.time_type.clear();
  name.repetitions.clear();
  name.iterations.clear();
  auto split = split_role(name.str());
  if (!split) return;
  if (run.error_occurred) {
    complete_ = false;
    return;
  }
  // Only the runs themselves count; the fastest of the repetitions stands
  // for each side.
  if (run.run_type == Run::RT_Aggregate) return;

  Pair& pair = pairs_[split->name];
  Sample& sample = split->role == Role::measure ? pair.measure : pair.floor;
  const double time = manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
  const double ns = time / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
  if (!sample.ns || ns < *sample.ns) sample.ns = ns;
  auto counter = [&](const char* key) -> std::optional<double> {
    if (auto found = run.counters.find(key); found != run.counters.end()) return found->second.value;
    return std::nullopt;
  };
  if (split->role == Role::measure) {
    if (auto goal = counter("goal")) pair.goal = goal;
    if (auto budget = counter("budget")) pair.budget = *budget * 1e9;
    if (auto bytes = counter("budget_bytes")) pair.budget = bytes, pair.quantity = Quantity::bytes;
  } else if (!run.report_label.empty()) {
    pair.compared = run.report_label;
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::ostream& out = GetOutputStream();
  if (!pairs_.empty()) out << "\n";
  // By name: interleaved repetitions come in no fixed order.
  for (const auto& [name, pair] : pairs_) {
    const bool budgeted = pair.budget.has_value();
    const std::optional<double> against = budgeted ? pair.budget : pair.floor.ns;
    if (!pair.measure.ns || !against || !pair.goal || *against <= 0 || (budgeted && pair.floor.ns)) {
      GetErrorStream() << name << ": needs " << name << "/measure with counters[\"goal\"] and either "
                       << name << "/floor or counters[\"budget\"]\n";
      complete_ = false;
      continue;
    }
    ProcessRow row{name,
                   *pair.measure.ns,
                   *against,
                   *pair.goal,
                   budgeted ? Against::budget : Against::floor,
                   pair.quantity,
                   pair.compared};
    rows_.push_back(row);
    // This process's part of the row; the row itself comes from all of them.
    out << "process: " << name << " ratio=" << row.measure / row.against << "\n";
  }
  out.flush();
}

}  // namespace velmora::bench
