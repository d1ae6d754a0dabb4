// CMake's graph of a build's targets, as `cmake --graphviz` writes it.
#pragma once

#include <map>
#include <set>
#include <string>

namespace velmora::architecture {

// Each target and the targets it links directly (public, private or
// interface alike). Targets from outside the build are left out.
using TargetGraph = std::map<std::string, std::set<std::string>>;

// The graph in the text of a graphviz file written by cmake --graphviz.
TargetGraph read_graphviz(const std::string& text);

}  // namespace velmora::architecture
