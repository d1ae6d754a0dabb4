// Every seed of every fuzz target passes that target's check here too, in
// the release and sanitizer builds, so a change that breaks a check's
// property is caught before anyone fuzzes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {
namespace {

// The name serves twice: as the seed folder's name under the corpus and as the part of a fuzzer's
// file name before "_fuzzer.cpp". A row must match both spellings.
struct Target {
  const char* name;
  Finding (*check)(std::span<const std::uint8_t>);
};
// gtest finds this overload by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Target& t, std::ostream* out) { *out << t.name; }

const Target targets[] = {
    {"canvas_ops", check_canvas_ops},       {"poly_fill", check_poly_fill},
    {"settings", check_settings},           {"record_name", check_record_name},
    {"png_writer", check_png_writer},       {"gif_writer", check_gif_writer},
    {"key_buffer", check_key_buffer},       {"wrap_display", check_wrap_display},
    {"sprite_motion", check_sprite_motion}, {"solids", check_solids},
    {"terminal_keys", check_terminal_keys}, {"terminal_replies", check_terminal_replies},
};

class Seeds : public ::testing::TestWithParam<Target> {};

TEST_P(Seeds, PassTheirTargetsCheck) {
  const std::filesystem::path folder = std::filesystem::path(VELMORA_FUZZ_CORPUS) / GetParam().name;
  // Has to be fatal, because the directory iterator below throws on a missing folder.
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << ": every target has seeds";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Stream buffer iterators take each byte as it is, whitespace included. An empty file gives an
    // empty vector, which is still checked.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const Finding finding = GetParam().check(bytes);
    // The message is built only when the expectation fails, so an empty finding is not
    // dereferenced.
    EXPECT_FALSE(finding) << entry.path().filename() << ": " << *finding;
    ++seeds;
  }
  // Without this count an empty folder would pass with nothing checked.
  EXPECT_GT(seeds, 0) << folder;
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, Seeds, ::testing::ValuesIn(targets),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SeedReplay, CoversEveryTargetInTheFuzzFolder) {
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELMORA_FUZZ_CORPUS) / "..")) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with("_fuzzer.cpp")) continue;
    // For example, "settings_fuzzer.cpp" has 19 characters; dropping the 11 of the suffix leaves
    // "settings".
    const std::string name = file.substr(0, file.size() - std::string("_fuzzer.cpp").size());
    bool listed = false;
    for (const Target& t : targets) listed = listed || name == t.name;
    EXPECT_TRUE(listed) << name << " has no seed replay here";
  }
}

}  // namespace
}  // namespace velmora::fuzz
