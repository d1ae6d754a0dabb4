/*
 * Holds a graph of targets and their links against the table of layers, and returns a line of text
 * for each fault. The checks only read their arguments and share no state. A layer's rank is its
 * place in the table, 0 at the top, so a larger rank lies lower. Faults about links come out in
 * the sorted order of the graph's map and sets, which lets callers compare them as exact text.
 */
#include "layer_rules.h"

namespace velmora::architecture {

namespace {

std::string placed(const std::string& target, const LayerTable& table) {
  return target + " (" + table.layer(target).value_or("not listed") + ")";
}

// The prefix ends in an underscore, so the registry velmora_backends does not match it.
bool named_backend(const std::string& target) {
  return target.rfind("velmora_backend_", 0) == 0 && target != "velmora_backend_seam";
}

}  // namespace

std::vector<std::string> targets_not_as_listed(const TargetGraph& graph, const LayerTable& table) {
  std::vector<std::string> faults;
  for (const auto& [target, links] : graph) {
    if (!table.layer(target)) faults.push_back(target + " is built but not listed");
  }
  for (const DocumentedTarget& listed : table.targets) {
    // A target that only some builds make may be missing without a fault.
    if (listed.always_built && !graph.count(listed.name))
      faults.push_back(listed.name + " is listed as always built but is not built");
  }
  return faults;
}

std::vector<std::string> links_upwards(const TargetGraph& graph, const LayerTable& table) {
  std::vector<std::string> faults;
  for (const auto& [source, links] : graph) {
    const auto from = table.rank(source);
    for (const std::string& target : links) {
      const auto to = table.rank(target);
      // kit_a at rank 2 linking boot at rank 1 is a fault, since 1 < 2. Equal ranks pass, and an
      // unlisted target is left to targets_not_as_listed.
      if (from && to && *to < *from)
        faults.push_back(placed(source, table) + " links " + placed(target, table) + ", a layer above it");
    }
  }
  return faults;
}

std::vector<std::string> links_past_the_api(const TargetGraph& graph, const LayerTable& table,
                                            const std::string& api, const std::string& api_target) {
  std::vector<std::string> faults;
  const auto api_rank = table.rank(api_target);
  // A wrong api or api_target ends the check with this one fault. Going on would read an empty
  // rank or measure against the wrong layer.
  if (!api_rank || table.layer(api_target) != api) return {api_target + " is not listed in the layer " + api};
  for (const auto& [source, links] : graph) {
    const auto from = table.rank(source);
    // Sources in the API's own layer or below it may link past it.
    if (!from || *from >= *api_rank) continue;
    for (const std::string& target : links) {
      const auto to = table.rank(target);
      if (to && *to >= *api_rank && target != api_target)
        faults.push_back(placed(source, table) + " links " + placed(target, table) + ", not through " +
                         api_target);
    }
  }
  return faults;
}

std::vector<std::string> backends_named(const TargetGraph& graph) {
  std::vector<std::string> faults;
  for (const auto& [source, links] : graph) {
    for (const std::string& target : links) {
      if (!named_backend(target) || source == "velmora_backends") continue;
      if (source == "velmora_testing" && target == "velmora_backend_headless") continue;
      faults.push_back(source + " links the backend " + target + "; only the registry, velmora_backends, may");
    }
  }
  return faults;
}

}  // namespace velmora::architecture
