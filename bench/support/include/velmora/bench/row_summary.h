// One row per measure, made from the runs of several processes: a floor
// can take one of two speeds for a whole process (where its code and data
// landed), so a row's ratio is the median of the processes' ratios, and
// their spread is printed beside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::bench {

// What a measure is held against: a floor timed in the same run, or a fixed
// budget (the frame period, so many bytes a frame) that nothing times.
enum class Against { floor, budget };
// Measures and what they are held against: seconds, or bytes.
enum class Quantity { time, bytes };

// One measure of one process, in nanoseconds (or bytes).
struct ProcessRow {
  std::string name;
  double measure = 0;
  double against = 0;
  double goal = 0;
  Against kind = Against::floor;
  Quantity quantity = Quantity::time;
  std::string compared;  // what the floor is, when its name does not say
};

// One line of text for a process to hand its rows over, and back; nullopt
// for a line that is not one.
std::string to_line(const ProcessRow& row);
std::optional<ProcessRow> from_line(const std::string& line);

struct Row {
  ProcessRow median;  // the process whose ratio is the median
  double ratio = 0;
  double lowest = 0;  // the processes' smallest and largest ratios
  double highest = 0;
  int processes = 0;
  bool ok() const { return ratio <= median.goal; }
};

// The rows of each name, by name; names missing from some process are in
// missing (their rows would not be medians of the same runs).
struct Summary {
  std::vector<Row> rows;
  std::vector<std::string> missing;
};
Summary summarize(const std::vector<std::vector<ProcessRow>>& processes);

// "3.10ns", "12.5us", "1.20ms", "2.00s": three significant digits.
std::string format_time(double nanoseconds);
// "226B", "4.00KiB", "1.20MiB".
std::string format_bytes(double bytes);

//   NAME measure=X floor=Y ratio=R spread=A-B goal=G ok|SLOW [(floor: WHAT)]
// with budget=Y for a fixed budget; ok or SLOW ends the row unless the floor
// says what it is.
std::string format_row(const Row& row);

}  // namespace velmora::bench
