#include "target_graph.h"

#include <regex>
#include <sstream>

namespace velmora::architecture {

// Nodes:  "node3" [ label = "velmora_platform\n(velmora::platform)", shape = octagon ];
// Links:  "node3" -> "node7" [ style = dotted ] // velmora_platform -> velmora_core
// A label is the target's name, then its alias on a line of its own.
TargetGraph read_graphviz(const std::string& text) {
  static const std::regex node(R"re(^\s*"(node\d+)" \[ label = "([^"\\]+)[^"]*", shape = \w+ \];)re");
  static const std::regex link(R"re(^\s*"(node\d+)" -> "(node\d+)")re");
  std::map<std::string, std::string> names;
  std::vector<std::pair<std::string, std::string>> links;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::smatch found;
    if (std::regex_search(line, found, node)) {
      names[found[1]] = found[2];
    } else if (std::regex_search(line, found, link)) {
      links.emplace_back(found[1], found[2]);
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
