/*
 * Turns measurements into lines of text and back, and boils the rows of several processes down to
 * one printable row per name. A process writes its rows with to_line; the process that started it
 * reads them with from_line, gives summarize one vector per process and prints each result with
 * format_row. No state is kept between calls, but to_line and from_line must agree on the same
 * eight fields in the same order.
 */
#include "velmora/bench/row_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace velmora::bench {

namespace {

constexpr char separator = '\t';

// The decimals follow the size of the scaled value, which gives three digits: 12500 with scale 1e3
// is 12.5 and gets one decimal, 310 gets none, 3.1 prints as 3.10.
std::string scaled(double value, double scale, const char* unit) {
  const double shown = value / scale;
  const int decimals = std::fabs(shown) >= 100 ? 0 : std::fabs(shown) >= 10 ? 1 : 2;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, shown, unit);
  return text;
}

std::string format(double value, Quantity quantity) {
  return quantity == Quantity::bytes ? format_bytes(value) : format_time(value);
}

}  // namespace

std::string to_line(const ProcessRow& row) {
  std::ostringstream out;
  // Seventeen significant digits bring a double back exactly, so ratios computed after reading
  // equal those before writing.
  out.precision(17);
  // Names and descriptions hold no tabs or line ends of their own.
  auto clean = [](std::string text) {
    // A stray tab would add a field and a line end would cut the row in two; from_line would
    // refuse either.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == separator || c == '\n'; }, ' ');
    return text;
  };
  out << "row" << separator << clean(row.name) << separator << row.measure << separator << row.against
      << separator << row.goal << separator << (row.kind == Against::budget ? "budget" : "floor") << separator
      << (row.quantity == Quantity::bytes ? "bytes" : "time") << separator << clean(row.compared);
  return out.str();
}

std::optional<ProcessRow> from_line(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  // getline yields no empty field after a final separator, so a row with an empty description
  // would come out as seven fields instead of eight.
  if (line.empty() || line.back() == separator) fields.emplace_back();
  if (fields.size() != 8 || fields[0] != "row") return std::nullopt;
  ProcessRow row;
  row.name = fields[1];
  // stod throws on text that is no number or is out of range; the whole line is then refused.
  try {
    row.measure = std::stod(fields[2]);
    row.against = std::stod(fields[3]);
    row.goal = std::stod(fields[4]);
  } catch (...) {
    return std::nullopt;
  }
  if (fields[5] != "floor" && fields[5] != "budget") return std::nullopt;
  if (fields[6] != "time" && fields[6] != "bytes") return std::nullopt;
  row.kind = fields[5] == "budget" ? Against::budget : Against::floor;
  row.quantity = fields[6] == "bytes" ? Quantity::bytes : Quantity::time;
  row.compared = fields[7];
  return row;
}

Summary summarize(const std::vector<std::vector<ProcessRow>>& processes) {
  // Holds pointers into processes, and its order is the order of the summary. Rows whose against
  // is not positive are left out, so no ratio divides by zero; such a row counts as absent from
  // its process.
  std::map<std::string, std::vector<const ProcessRow*>> by_name;
  for (const auto& process : processes)
    for (const ProcessRow& row : process)
      if (row.against > 0) by_name[row.name].push_back(&row);
  Summary summary;
  for (auto& [name, rows] : by_name) {
    if (rows.size() != processes.size()) {
      summary.missing.push_back(name);
      continue;
    }
    auto ratio = [](const ProcessRow* r) { return r->measure / r->against; };
    // Ascending order makes the front the lowest ratio and the back the highest. Three rows give
    // index 1, and so do two.
    std::sort(rows.begin(), rows.end(), [&](const ProcessRow* a, const ProcessRow* b) { return ratio(a) < ratio(b); });
    // With an even count the higher middle: a row is never flattered.
    const ProcessRow* middle = rows[rows.size() / 2];
    summary.rows.push_back(
        {*middle, ratio(middle), ratio(rows.front()), ratio(rows.back()), static_cast<int>(rows.size())});
  }
  return summary;
}

std::string format_time(double nanoseconds) {
  static constexpr struct {
    double scale;
    const char* unit;
  } units[] = {{1e9, "s"}, {1e6, "ms"}, {1e3, "us"}, {1, "ns"}};
  // Largest unit first, so the first that fits wins: 0.31e6 passes s and ms and prints as 310us.
  // Values under 1 ns fall through to the last return.
  for (const auto& u : units)
    if (std::fabs(nanoseconds) >= u.scale) return scaled(nanoseconds, u.scale, u.unit);
  return scaled(nanoseconds, 1, "ns");
}

std::string format_bytes(double bytes) {
  if (std::fabs(bytes) >= 1 << 20) return scaled(bytes, 1 << 20, "MiB");
  if (std::fabs(bytes) >= 1 << 10) return scaled(bytes, 1 << 10, "KiB");
  char text[64];
  std::snprintf(text, sizeof text, "%.0fB", bytes);
  return text;
}

std::string format_row(const Row& row) {
  const ProcessRow& r = row.median;
  char text[512];
  // The buffer bounds only this part; the description is appended to the string afterwards and is
  // not cut.
  std::snprintf(text, sizeof text, "%-19s measure=%s %s=%s ratio=%.2f spread=%.2f-%.2f goal=%.2f %s", r.name.c_str(),
                format(r.measure, r.quantity).c_str(), r.kind == Against::budget ? "budget" : "floor",
                format(r.against, r.quantity).c_str(), row.ratio, row.lowest, row.highest, r.goal,
                row.ok() ? "ok" : "SLOW");
  std::string line = text;
  if (!r.compared.empty()) line += "  (" + std::string(r.kind == Against::budget ? "budget" : "floor") + ": " + r.compared + ")";
  return line;
}

}  // namespace velmora::bench
