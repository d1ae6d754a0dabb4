// The rules the targets' links keep, each giving one line for every link or
// target that breaks it (none when it holds).
#pragma once

#include <string>
#include <vector>

#include "layer_table.h"
#include "target_graph.h"

namespace velmora::architecture {

// Every target built is in the table, and every one the table says is
// always built is built.
std::vector<std::string> targets_not_as_listed(const TargetGraph& graph, const LayerTable& table);

// A target links only targets of its own layer or the layers below it.
std::vector<std::string> links_upwards(const TargetGraph& graph, const LayerTable& table);

// Above the layer `api`, the only target of it or below it that is linked
// is `api_target`: programs and kits see the classic API alone.
std::vector<std::string> links_past_the_api(const TargetGraph& graph, const LayerTable& table,
                                            const std::string& api, const std::string& api_target);

// A named backend (velmora_backend_NAME, not the seam) is linked only by the
// registry, velmora_backends, and the headless one also by velmora_testing,
// which runs the platform on it.
std::vector<std::string> backends_named(const TargetGraph& graph);

}  // namespace velmora::architecture
