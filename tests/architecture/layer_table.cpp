/*
 * Reads the table of layers out of a Markdown text and answers where a target stands in it. Each
 * row is split into cells, and its layer is noted once, at first sight, so the order of the rows
 * decides the ranks. A rank is looked up through the target's layer name.
 */
#include "layer_table.h"

#include <algorithm>
#include <sstream>

namespace velmora::architecture {

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" `");
  // With nothing but blanks and backticks, substr would throw on npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" `") - first + 1);
}

// The cells of a table row "| a | b |": a and b.
std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> found;
  // Dropping the leading bar keeps an empty cell from coming first.
  std::istringstream parts(row.substr(1));
  for (std::string cell; std::getline(parts, cell, '|');) found.push_back(trimmed(cell));
  return found;
}

}  // namespace

std::optional<int> LayerTable::rank(const std::string& target) const {
  const std::optional<std::string> name = layer(target);
  if (!name) return std::nullopt;
  return static_cast<int>(std::find(layers.begin(), layers.end(), *name) - layers.begin());
}

std::optional<std::string> LayerTable::layer(const std::string& target) const {
  for (const DocumentedTarget& t : targets) {
    if (t.name == target) return t.layer;
  }
  return std::nullopt;
}

LayerTable read_layer_table(const std::string& markdown) {
  LayerTable table;
  std::istringstream lines(markdown);
  for (std::string line; std::getline(lines, line);) {
    // The dashed row "|---|" has no blank after its bar, so it is skipped here.
    if (line.rfind("| ", 0) != 0) continue;
    const std::vector<std::string> row = cells(line);
    // Four cells are needed because row[3] is read below.
    if (row.size() < 4 || row[0] == "Layer" || row[1].empty()) continue;
    if (std::find(table.layers.begin(), table.layers.end(), row[0]) == table.layers.end())
      table.layers.push_back(row[0]);
    table.targets.push_back({row[1], row[0], row[3] == "always"});
  }
  return table;
}

}  // namespace velmora::architecture
