/*
 * Collects benchmark results as they are reported and turns them into one ratio row per
 * measure/floor pair. Each reported run is printed by the base class, then filed under its name
 * with the role part removed, keeping the lowest time per side. Rows are written only in Finalize,
 * because a pair's two halves may arrive in any order. Failed runs and incomplete pairs clear a
 * shared flag, so complete() is meaningful only after Finalize.
 */
#include "velmora/bench/ratio_reporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

std::string format_time(double nanoseconds) {
  static constexpr struct { double scale; const char* unit; } units[] = {
      {1e9, "s"}, {1e6, "ms"}, {1e3, "us"}, {1, "ns"}};
  double scale = 1;
  const char* unit = "ns";
  // Scales run from largest to smallest and the first that fits wins: 12500 stops at 1e3 and
  // prints as 12.5us. Values below 1 match none and keep the ns defaults.
  for (const auto& u : units) {
    if (std::fabs(nanoseconds) >= u.scale) {
      scale = u.scale;
      unit = u.unit;
      break;
    }
  }
  double value = nanoseconds / scale;
  int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, value, unit);
  return text;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const auto& run : runs) record(run);
}

void RatioReporter::record(const Run& run) {
  // A run with manual time (a span it measured itself, such as a frame
  // interval) is paired by its name without that suffix and read as time.
  const bool manual = run.run_name.time_type == "manual_time";
  // Works on a copy, since the time type and repetition count would otherwise become part of the
  // pair's name.
  benchmark::BenchmarkName name = run.run_name;
  name.time_type.clear();
  name.repetitions.clear();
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
  // The adjusted time is in the run's own unit and the multiplier is units per second: 2.5 us
  // becomes 2.5 / 1e6 * 1e9 = 2500 ns.
  const double ns = time / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
  if (!sample.ns || ns < *sample.ns) sample.ns = ns;
  if (split->role == Role::measure) {
    if (auto goal = run.counters.find("goal"); goal != run.counters.end()) pair.goal = goal->second.value;
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::ostream& out = GetOutputStream();
  if (!pairs_.empty()) out << "\n";
  // By name: interleaved repetitions come in no fixed order.
  for (const auto& [name, pair] : pairs_) {
    // Rejecting a floor of zero or less also protects the division below.
    if (!pair.measure.ns || !pair.floor.ns || !pair.goal || *pair.floor.ns <= 0) {
      GetErrorStream() << name << ": needs " << name << "/measure with counters[\"goal\"] and "
                       << name << "/floor\n";
      complete_ = false;
      continue;
    }
    double measure = *pair.measure.ns, floor = *pair.floor.ns;
    double ratio = measure / floor;
    char row[256];
    // A ratio equal to the goal still counts as ok: 300 ns over 200 ns gives 1.50.
    std::snprintf(row, sizeof row, "%-19s measure=%s floor=%s ratio=%.2f goal=%.2f %s", name.c_str(),
                  format_time(measure).c_str(), format_time(floor).c_str(), ratio,
                  *pair.goal, ratio <= *pair.goal ? "ok" : "SLOW");
    out << row << "\n";
  }
  out.flush();
}

}  // namespace velmora::bench
