// The layers of docs/architecture.md held to CMake's own graph of the
// targets, and the rules' checks against small graphs that break them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layer_rules.h"
#include "layer_table.h"
#include "target_graph.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::architecture {
namespace {

// No faults give an empty string, so a rule that holds compares equal to "".
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A file that cannot be opened gives an empty string. TargetGraphOfTheBuild::SetUp catches that
// through its checks for an empty graph and an empty table.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- the checks themselves, on hand-made graphs ----------------------------

TEST(GraphvizFile, GivesTheTargetsAndTheirLinksWithoutImportedOnes) {
  // The raw string needs its dot delimiter because the labels contain a parenthesis followed by a
  // quote, which would end a plain one. The backslash and n in a label are two characters here, as
  // in the real file, and the name ends before them.
  const std::string text = R"dot(digraph "Velmora" {
node [
  fontsize = "12"
];
    "node0" [ label = "globe", shape = egg ];
    "node1" [ label = "velmora_platform\n(velmora::platform)", shape = octagon ];
    "node2" [ label = "velmora_core\n(velmora::core)", shape = octagon ];
    "node3" [ label = "PNG::PNG", shape = septagon ];
    "node0" -> "node1" [ style = dotted ] // globe -> velmora_platform
    "node1" -> "node2"  // velmora_platform -> velmora_core
    "node2" -> "node3" [ style = dotted ] // velmora_core -> PNG::PNG
}
)dot";
  // velmora_core stays as a target with no links, since its only link goes to PNG::PNG, which is
  // left out for the "::" in its name.
  const TargetGraph expected{
      {"globe", {"velmora_platform"}}, {"velmora_platform", {"velmora_core"}}, {"velmora_core", {}}};
  EXPECT_EQ(read_graphviz(text), expected);
}

// Seven layers, ranked programs 0, start-up 1, kits 2, classic API 3, backends 4, seam 5 and core
// 6. The expected faults below follow from these ranks.
constexpr const char* small_table = R"(# Layers
| Layer | Target | Folder | Built | What it holds |
|---|---|---|---|---|
| programs | `game` | `game/` | always | a program |
| start-up | `boot` | `boot/` | always | the program's start-up |
| kits | `kit_a` | `a/` | always | a kit |
| kits | `kit_b` | `b/` | always | a kit on kit_a |
| classic API | `velmora_platform` | `api/` | always | the API |
| classic API | `velmora_testing` | `api/testing/` | always | test controls |
| backends | `velmora_backends` | `backends/` | always | the registry |
| backends | `velmora_backend_headless` | `backends/headless/` | always | headless |
| backends | `velmora_backend_window` | `backends/window/` | with SDL2 | a window |
| seam | `velmora_backend_seam` | `backends/include/` | always | the seam |
| core | `velmora_core` | `core/` | always | the core |
)";

TEST(LayerTable, ListsTheLayersTopDownAndWhatIsAlwaysBuilt) {
  const LayerTable table = read_layer_table(small_table);
  EXPECT_EQ(table.layers, (std::vector<std::string>{"programs", "start-up", "kits", "classic API", "backends",
                                                    "seam", "core"}));
  // An assertion, because targets[0] and targets[8] are read below. The heading and the dashed row
  // are not among the eleven.
  ASSERT_EQ(table.targets.size(), 11u);
  // The fourth row, but the third layer: both kits share rank 2.
  EXPECT_EQ(table.rank("kit_b"), 2);
  EXPECT_EQ(table.rank("velmora_core"), 6);
  EXPECT_EQ(table.rank("elsewhere"), std::nullopt);
  EXPECT_TRUE(table.targets[0].always_built);
  EXPECT_FALSE(table.targets[8].always_built);
}

// A graph of small_table that keeps every rule; each case adds links to it.
TargetGraph sound_graph() {
  // The link from velmora_testing to the headless backend is the one exception backends_named
  // allows. velmora_backend_window is absent, which is no fault because the table does not list it
  // as always built.
  return {{"game", {"boot", "kit_b", "velmora_platform"}},
          {"boot", {"velmora_platform"}},
          {"kit_a", {"velmora_platform"}},
          {"kit_b", {"kit_a"}},
          {"velmora_platform", {"velmora_backends", "velmora_core"}},
          {"velmora_testing", {"velmora_platform", "velmora_backend_headless"}},
          {"velmora_backends", {"velmora_backend_headless", "velmora_backend_seam"}},
          {"velmora_backend_headless", {"velmora_backend_seam"}},
          {"velmora_backend_seam", {"velmora_core"}},
          {"velmora_core", {}}};
}

struct RuleCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> added_links;
  // Compared as whole texts, so an empty one demands that the rule stays silent about the added
  // links.
  std::string listing, upwards, past_the_api, backends;  // the faults each rule reports
};

// Each link breaks a single rule. kit_a to boot goes up from rank 2 to 1 but stays above the API,
// so only links_upwards reports it. game to velmora_core goes down from 0 to 6, which is allowed
// as a direction but passes the API at 3. The target extra has no rank, so the two rules that
// compare ranks skip it.
const RuleCase rule_cases[] = {
    {"Sound", {}, "", "", "", ""},
    {"KitLinksTheStartUp", {{"kit_a", "boot"}}, "", "kit_a (kits) links boot (start-up), a layer above it\n", "",
     ""},
    {"CoreLinksTheApi", {{"velmora_core", "velmora_platform"}}, "",
     "velmora_core (core) links velmora_platform (classic API), a layer above it\n", "", ""},
    {"ProgramLinksTheCore", {{"game", "velmora_core"}}, "", "",
     "game (programs) links velmora_core (core), not through velmora_platform\n", ""},
    {"KitLinksTheTestingControls", {{"kit_a", "velmora_testing"}}, "", "",
     "kit_a (kits) links velmora_testing (classic API), not through velmora_platform\n", ""},
    {"PlatformNamesABackend", {{"velmora_platform", "velmora_backend_window"}}, "", "", "",
     "velmora_platform links the backend velmora_backend_window; only the registry, velmora_backends, may\n"},
    {"TestingLinksAWindow", {{"velmora_testing", "velmora_backend_window"}}, "", "", "",
     "velmora_testing links the backend velmora_backend_window; only the registry, velmora_backends, may\n"},
    {"UnlistedTarget", {{"game", "extra"}}, "extra is built but not listed\n", "", "", ""},
};

class Rules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Rules, ReportEveryLinkThatBreaksThem) {
  const RuleCase& c = GetParam();
  const LayerTable table = read_layer_table(small_table);
  TargetGraph graph = sound_graph();
  // Makes the window backend a built target, so the cases that link it add nothing but the link.
  graph["velmora_backend_window"] = {"velmora_backend_seam"};
  for (const auto& [from, to] : c.added_links) {
    graph[from].insert(to);
    // Gives the linked target an entry of its own, as read_graphviz would, so that extra counts as
    // built. An existing entry keeps its links.
    graph[to];
  }
  EXPECT_EQ(joined(targets_not_as_listed(graph, table)), c.listing);
  EXPECT_EQ(joined(links_upwards(graph, table)), c.upwards);
  EXPECT_EQ(joined(links_past_the_api(graph, table, "classic API", "velmora_platform")), c.past_the_api);
  EXPECT_EQ(joined(backends_named(graph)), c.backends);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Graphs, Rules, ::testing::ValuesIn(rule_cases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Rules, ReportATargetListedAsAlwaysBuiltThatIsNot) {
  TargetGraph graph = sound_graph();
  graph.erase("boot");
  // The link goes too, since a graph from read_graphviz never links to a target it does not hold.
  graph["game"].erase("boot");
  EXPECT_EQ(joined(targets_not_as_listed(graph, read_layer_table(small_table))),
            "boot is listed as always built but is not built\n");
}

// --- this build's graph against docs/architecture.md ------------------------

// The targets of this source tree as CMake configures them, without the
// tests, benchmarks and fuzz targets, which may link anything they test.
class TargetGraphOfTheBuild : public ::testing::Test {
 protected:
  // Configuring the tree is slow next to the checks, so it is done once and the result shared by
  // the suite's tests through the static members.
  static void SetUpTestSuite() {
    scratch_ = new test_support::TempDir;
    // CMake looks for this file in the build folder while it configures, so it must be there
    // before run_process. The temporary stream closes at the end of the statement, which puts the
    // text on disk in time.
    std::ofstream(scratch_->file("CMakeGraphVizOptions.cmake"))
        << "set(GRAPHVIZ_EXTERNAL_LIBS FALSE)\n"
           "set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\n"
           "set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n";
    test_support::ProcessOptions options;
    // The compiler and the window setting are handed over from the build of this test, since the
    // targets and links can depend on them.
    options.args = {"-S", VELMORA_SOURCE_DIR, "-B", scratch_->path().string(),
                    "-DCMAKE_CXX_COMPILER=" VELMORA_CXX_COMPILER, "-DVELMORA_WINDOW=" VELMORA_WINDOW_SETTING,
                    "-DVELMORA_TESTS=OFF", "-DVELMORA_BENCH=OFF", "-DVELMORA_FUZZ=OFF",
                    "--graphviz=" + scratch_->file("targets.dot")};
    // A failed run is only stored here. SetUp reports it with cmake's output, in each test of the
    // suite.
    configured_ = new test_support::ProcessResult(test_support::run_process(VELMORA_CMAKE, options));
  }
  static void TearDownTestSuite() {
    delete configured_;
    delete scratch_;
  }
  // graph and table belong to one test object, so they are read again from the same files for each
  // test.
  void SetUp() override {
    ASSERT_EQ(configured_->exit_status, 0) << "cmake could not configure the tree:\n"
                                           << configured_->out << configured_->err;
    graph = read_graphviz(read_file(scratch_->path() / "targets.dot"));
    // The link rules find no fault in an empty graph, so without this check a run that wrote
    // nothing would pass them.
    ASSERT_FALSE(graph.empty()) << "cmake --graphviz wrote no targets";
    table = read_layer_table(read_file(std::filesystem::path(VELMORA_SOURCE_DIR) / "docs/architecture.md"));
    ASSERT_FALSE(table.targets.empty()) << "docs/architecture.md lists no targets";
  }

  static test_support::TempDir* scratch_;
  static test_support::ProcessResult* configured_;
  TargetGraph graph;
  LayerTable table;
};
// Null until SetUpTestSuite runs, and deleted in TearDownTestSuite.
test_support::TempDir* TargetGraphOfTheBuild::scratch_ = nullptr;
test_support::ProcessResult* TargetGraphOfTheBuild::configured_ = nullptr;

TEST_F(TargetGraphOfTheBuild, HasTheTargetsTheArchitectureLists) {
  EXPECT_EQ(joined(targets_not_as_listed(graph, table)), "");
}

TEST_F(TargetGraphOfTheBuild, LinksOnlyWithinALayerOrDownwards) {
  // Ranks come from the order of the rows in the document, so moving a layer there would change
  // which links count as upwards. Pinning the list makes such a move show up as a failure here.
  EXPECT_EQ(table.layers, (std::vector<std::string>{"programs", "start-up", "kits", "classic API",
                                                    "backends and recorder", "build tools", "seam", "core",
                                                    "contract"}));
  EXPECT_EQ(joined(links_upwards(graph, table)), "");
}

TEST_F(TargetGraphOfTheBuild, ReachesThePlatformOnlyThroughTheClassicApi) {
  // The layer name must match the document's wording. Otherwise the check returns its fault about
  // velmora_platform not being listed there, and the test fails.
  EXPECT_EQ(joined(links_past_the_api(graph, table, "classic API", "velmora_platform")), "");
}

TEST_F(TargetGraphOfTheBuild, NamesABackendOnlyInTheRegistry) {
  EXPECT_EQ(joined(backends_named(graph)), "");
}

}  // namespace
}  // namespace velmora::architecture
