/*
 * Follows rows from the processes' measurements through summarize to the printed text, and
 * separately through a line of text and back. The expected strings are compared whole, so a change
 * to padding, digits or wording in format_row must be made here too. The rows are built by hand,
 * so nothing is timed.
 */
#include "velmora/bench/row_summary.h"

#include <gtest/gtest.h>

namespace velmora::bench {
namespace {

// A row against a floor, with no description; tests that leave the goal out rely on 2.0 when they
// check ok().
ProcessRow timed(const std::string& name, double measure, double floor, double goal = 2.0) {
  return {name, measure, floor, goal, Against::floor, Quantity::time, ""};
}

// The ratios are 1.5, 3.0 and 1.6, which sort to 1.5, 1.6, 3.0.
TEST(RowSummary, RatioIsTheMedianProcessWithTheSpread) {
  // The floor takes one of two speeds by process: the middle ratio stands.
  Summary summary = summarize({{timed("putpixel", 3.0, 2.0)}, {timed("putpixel", 3.0, 1.0)},
                               {timed("putpixel", 3.2, 2.0)}});
  ASSERT_EQ(summary.rows.size(), 1u);
  const Row& row = summary.rows[0];
  EXPECT_DOUBLE_EQ(row.ratio, 1.6);
  // The median row is the third process's own, not a mix: the median of the measures alone would
  // be 3.0.
  EXPECT_DOUBLE_EQ(row.median.measure, 3.2);
  EXPECT_DOUBLE_EQ(row.lowest, 1.5);
  EXPECT_DOUBLE_EQ(row.highest, 3.0);
  EXPECT_TRUE(row.ok());
  EXPECT_EQ(format_row(row),
            "putpixel            measure=3.20ns floor=2.00ns ratio=1.60 spread=1.50-3.00 goal=2.00 ok");
}

// Ratios 1.0 and 3.0: index 2 / 2 = 1 picks 3.0, which is over the default goal of 2.0.
TEST(RowSummary, EvenCountTakesTheHigherMiddle) {
  Summary summary = summarize({{timed("a", 1.0, 1.0)}, {timed("a", 3.0, 1.0)}});
  ASSERT_EQ(summary.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(summary.rows[0].ratio, 3.0);
  EXPECT_FALSE(summary.rows[0].ok());
}

// Two processes but only one row for b, so it goes to missing while a still gets its row.
TEST(RowSummary, RowMissingFromAProcessIsNotARow) {
  Summary summary = summarize({{timed("a", 1, 1), timed("b", 1, 1)}, {timed("a", 1, 1)}});
  ASSERT_EQ(summary.rows.size(), 1u);
  EXPECT_EQ(summary.rows[0].median.name, "a");
  EXPECT_EQ(summary.missing, std::vector<std::string>{"b"});
}

TEST(RowSummary, BudgetsAndBytesArePrintedAsWhatTheyAre) {
  ProcessRow cpu{"cpu_lattice_full", 0.31e6, 0.5e6, 1.0, Against::budget, Quantity::time, ""};
  ProcessRow bytes{"terminal_bytes", 226, 4096, 1.0, Against::budget, Quantity::bytes, ""};
  ProcessRow present{"window_present_vga", 50e3, 120e3, 4.0, Against::floor, Quantity::time,
                     "one lookup per pixel of the whole page"};
  // A single process makes lowest, median and highest the same. The rows come back sorted by name,
  // which here is also the order given, so the indexes below match.
  Summary summary = summarize({{cpu, bytes, present}});
  ASSERT_EQ(summary.rows.size(), 3u);
  EXPECT_EQ(format_row(summary.rows[0]),
            "cpu_lattice_full    measure=310us budget=500us ratio=0.62 spread=0.62-0.62 goal=1.00 ok");
  // 226 / 4096 is about 0.055, printed as 0.06.
  EXPECT_EQ(format_row(summary.rows[1]),
            "terminal_bytes      measure=226B budget=4.00KiB ratio=0.06 spread=0.06-0.06 goal=1.00 ok");
  EXPECT_EQ(format_row(summary.rows[2]),
            "window_present_vga  measure=50.0us floor=120us ratio=0.42 spread=0.42-0.42 goal=4.00 ok"
            "  (floor: one lookup per pixel of the whole page)");
}

TEST(RowSummary, LinesCarryRowsBetweenProcesses) {
  // One third has no short decimal form, so it tests the precision written; the tab in the
  // description must come back as a space.
  ProcessRow row{"a/b", 1.0 / 3, 16.7e6, 1.06, Against::budget, Quantity::bytes, "what\tit is"};
  auto back = from_line(to_line(row));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->name, "a/b");
  EXPECT_DOUBLE_EQ(back->measure, 1.0 / 3);
  EXPECT_DOUBLE_EQ(back->against, 16.7e6);
  EXPECT_DOUBLE_EQ(back->goal, 1.06);
  EXPECT_EQ(back->kind, Against::budget);
  EXPECT_EQ(back->quantity, Quantity::bytes);
  EXPECT_EQ(back->compared, "what it is");
  // An empty description leaves the line ending in a separator, the case where from_line has to
  // add the last field itself.
  ProcessRow plain = timed("c", 1, 2);
  ASSERT_TRUE(from_line(to_line(plain)).has_value());
  EXPECT_EQ(from_line(to_line(plain))->compared, "");
  EXPECT_FALSE(from_line("not a row").has_value());
  // This line has all eight fields, so it is the x in place of the measure that gets it refused.
  EXPECT_FALSE(from_line("row\ta\tx\t1\t1\tfloor\ttime\t").has_value());
}

}  // namespace
}  // namespace velmora::bench
