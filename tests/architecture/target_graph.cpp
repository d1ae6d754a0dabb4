#include "target_graph.h"

#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::architecture {

namespace {

// The quoted word at `at` ("node3"), and where the text after it starts.
std::optional<std::pair<std::string, std::size_t>> quoted(const std::string& line, std::size_t at) {
  if (at >= line.size() || line[at] != '"') return std::nullopt;
  const std::size_t end = line.find('"', at + 1);
  if (end == std::string::npos) return std::nullopt;
  return std::make_pair(line.substr(at + 1, end - at - 1), end + 1);
}

bool continues_with(const std::string& line, std::size_t at, std::string_view text) {
  return line.compare(at, text.size(), text) == 0;
}

}  // namespace

// Nodes:  "node3" [ label = "velmora_platform\n(velmora::platform)", shape = octagon ];
// Links:  "node3" -> "node7" [ style = dotted ] // velmora_platform -> velmora_core
// A label is the target's name, then its alias on a line of its own.
TargetGraph read_graphviz(const std::string& text) {
  constexpr std::string_view label = " [ label = \"", arrow = " -> ";
  std::map<std::string, std::string> names;
  std::vector<std::pair<std::string, std::string>> links;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto node = quoted(line, line.find_first_not_of(' '));
    if (!node || node->first.rfind("node", 0) != 0) continue;
    const std::size_t after = node->second;
    if (continues_with(line, after, label)) {
      const std::size_t start = after + label.size();
      names[node->first] = line.substr(start, line.find_first_of("\\\"", start) - start);
    } else if (continues_with(line, after, arrow)) {
      if (const auto target = quoted(line, after + arrow.size())) links.emplace_back(node->first, target->first);
    }
  }
  TargetGraph graph;
  for (const auto& [id, name] : names) {
    if (name.find("::") == std::string::npos) graph[name];  // not an imported target
  }
  for (const auto& [from, to] : links) {
    const std::string& source = names[from];
    const std::string& target = names[to];
    if (graph.count(source) && graph.count(target)) graph[source].insert(target);
  }
  return graph;
}

}  // namespace velmora::architecture
