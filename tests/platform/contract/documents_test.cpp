// The documents against the tables: the source tree's README, manual page
// and launcher read as the tables write them, and a row planted in the
// tables (a setting, a key, a status) that a document lacks is found.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "velmora/contract/documents.h"

namespace velmora::contract {
namespace {

// Reads the file whole and in binary, so no line end is translated before check_document sees the
// text. The path is relative to VELMORA_SOURCE_DIR, not to the directory the tests run in. A file
// that cannot be opened gives an empty string and reports nothing here; it shows only in what the
// caller then finds.
std::string source_file(const char* path) {
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Document {
  const char* path;
  Format format;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Document's namespace.
// Without it a failing case would show its parameter as raw bytes instead of the path.
void PrintTo(const Document& document, std::ostream* out) { *out << document.path; }

// Each format stands here once. The suite below derives a test's name from the format, and a
// second entry with the same one would repeat a name, which GoogleTest refuses.
const Document documents[] = {{"README.md", Format::markdown}, {"docs/velmora.7", Format::man}, {"velmora", Format::bash}};

// The options the source tree's CMake files declare that its documents name.
const std::set<std::string> build_options = {"VELMORA_PROGRAMS", "VELMORA_TESTS",   "VELMORA_BENCH",
                                             "VELMORA_INSTALL",  "VELMORA_FUZZ",    "VELMORA_WINDOW",
                                             "VELMORA_WERROR",   "VELMORA_WEB"};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Part of a line is enough, so a test need not pin the whole wording of a problem or how many
// others come with it. An empty list gives false.
bool any_line_has(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

class EveryDocument : public ::testing::TestWithParam<Document> {};

TEST_P(EveryDocument, AgreesWithTheTables) {
  const auto problems = check_document(source_file(GetParam().path), GetParam().format, GetParam().path, build_options);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_P(EveryDocument, LacksASettingPlantedInTheTable) {
  // The row goes into a copy, since the other tests read the same table.
  std::vector<Setting> planted(settings().begin(), settings().end());
  planted.push_back({"VELMORA_PLANTED", "0|1", "`0`", "a setting no document knows", Where::both, Check::flag,
                     "0 or 1"});
  // Only settings is replaced; the other members keep what a default Tables holds.
  Tables tables;
  tables.settings = planted;
  const auto problems = check_document(source_file(GetParam().path), GetParam().format, GetParam().path,
                                       build_options, tables);
  EXPECT_TRUE(any_line_has(problems, "lacks VELMORA_PLANTED")) << joined(problems);
}

TEST_P(EveryDocument, DiffersFromAKeyAndAStatusPlantedInTheTable) {
  std::vector<Key> keys_planted(keys().begin(), keys().end());
  keys_planted.push_back({"Ctrl+Planted", "a key no document knows", KeyWhere::window});
  std::vector<ExitStatus> statuses_planted(exit_statuses().begin(), exit_statuses().end());
  statuses_planted.push_back({99, 99, "99", "planted", "a status no document knows"});
  // One table is planted at a time. With both at once a single problem line would satisfy the
  // search, and a table that is not compared could pass unnoticed.
  for (const bool key : {true, false}) {
    Tables tables;
    if (key) tables.keys = keys_planted;
    else tables.exit_statuses = statuses_planted;
    const auto problems = check_document(source_file(GetParam().path), GetParam().format, GetParam().path,
                                         build_options, tables);
    EXPECT_TRUE(any_line_has(problems, "is not what the tables give")) << (key ? "key" : "status");
  }
}

TEST_P(EveryDocument, WrittenAfreshFromPlantedTablesAgreesWithThem) {
  std::vector<Setting> planted(settings().begin(), settings().end());
  // The row goes in third rather than last, so the update has to write it between existing ones.
  // The table must hold at least two settings for begin() + 2 to be valid.
  planted.insert(planted.begin() + 2, {"VELMORA_PLANTED", "N", "`3`", "planted", Where::desktop, Check::number,
                                      "a number", 0, 9});
  Tables tables;
  tables.settings = planted;
  const std::string updated = update_document(source_file(GetParam().path), GetParam().format, tables);
  EXPECT_NE(updated.find("VELMORA_PLANTED"), std::string::npos);
  // The text is checked against the same planted tables it was written from, which closes the
  // round trip.
  const auto problems = check_document(updated, GetParam().format, GetParam().path, build_options, tables);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

INSTANTIATE_TEST_SUITE_P(SourceTree, EveryDocument, ::testing::ValuesIn(documents),
                         [](const auto& param_info) {
                           const Format format = param_info.param.format;
                           // These become part of the test names, where GoogleTest takes only
                           // letters, digits and underscores; the paths with their dots and
                           // slashes would not do.
                           return std::string(format == Format::markdown ? "readme"
                                              : format == Format::man    ? "manual"
                                                                         : "launcher");
                         });

// Names outside the blocks are checked too: prose naming a setting, a
// command or an exit status the tables lack.
TEST(DocumentProse, NamesTheTablesLackAreFound) {
  // AgreesWithTheTables expects the README as it stands to have no problems, so one found below
  // comes from the sentence added.
  const std::string readme = source_file("README.md");
  const struct {
    const char* prose;
    const char* found;
  } cases[] = {
      {"Set VELMORA_SPEED=3 for a faster run.", "names VELMORA_SPEED"},
      {"Run `./velmora frobnicate` first.", "./velmora frobnicate"},
      {"It then ends with status 99.", "exit status 99"},
  };
  for (const auto& c : cases) {
    // The newline in front keeps the sentence off the README's last line.
    const auto problems = check_document(readme + "\n" + c.prose + "\n", Format::markdown, "README.md", build_options);
    EXPECT_TRUE(any_line_has(problems, c.found)) << c.prose << "\n" << joined(problems);
  }
  // Build options, statuses inside a range and the unknown-name warning are no strays.
  const auto problems = check_document(
      readme + "\nWith VELMORA_TESTS=OFF; status 203, status 130 or status 128 + N; VELMORA_SPEED is not a setting.\n",
      Format::markdown, "README.md", build_options);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(DocumentBlocks, AMissingOrUnknownBlockIsNamed) {
  const auto missing = check_document("no blocks at all\n", Format::man, "page", build_options);
  // The names come from required_blocks, so a block added there is expected here without a change
  // to this test.
  for (const std::string_view name : required_blocks(Format::man)) {
    EXPECT_TRUE(any_line_has(missing, "no block '" + std::string(name) + "'")) << name;
  }
  // The markers are well formed and only the name is foreign. Problems about other blocks may
  // stand beside this one, hence the search for a single line.
  const auto unknown =
      check_document("<!-- contract: colours -->\n<!-- /contract -->\n", Format::markdown, "README.md", build_options);
  EXPECT_TRUE(any_line_has(unknown, "block 'colours' is not one the tables write")) << joined(unknown);
  const auto unended = check_document("<!-- contract: keys -->\n", Format::markdown, "README.md", build_options);
  EXPECT_TRUE(any_line_has(unended, "block 'keys' has no end marker")) << joined(unended);
}

}  // namespace
}  // namespace velmora::contract
