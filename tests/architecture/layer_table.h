// The layers of the architecture and the targets in each, as the table of
// docs/architecture.md lists them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::architecture {

struct DocumentedTarget {
  std::string name;
  std::string layer;
  bool always_built;  // false: only some builds make it (with SDL2, the browser's)
};

struct LayerTable {
  std::vector<std::string> layers;  // the top layer first
  std::vector<DocumentedTarget> targets;

  // Where a target's layer stands, 0 at the top; nullopt when not listed.
  std::optional<int> rank(const std::string& target) const;
  std::optional<std::string> layer(const std::string& target) const;
};

// The table's rows, | Layer | `target` | Folder | Built | What it holds |,
// in the order given; a layer's place is where it first appears.
LayerTable read_layer_table(const std::string& markdown);

}  // namespace velmora::architecture
