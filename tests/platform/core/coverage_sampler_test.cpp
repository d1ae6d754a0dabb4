#include "velmora/core/coverage_sampler.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmora::core {
namespace {

// Pictures as rows of hex digits, one colour a character.
std::vector<std::uint8_t> picture(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> pixels;
  for (const std::string& row : rows)
    for (const char c : row) pixels.push_back(static_cast<std::uint8_t>(std::stoi(std::string(1, c), nullptr, 16)));
  return pixels;
}

struct SampleCase {
  const char* name;
  std::vector<std::string> page;
  int width, height;
  std::vector<std::string> expected;
};

const SampleCase sample_cases[] = {
    {"a line one pixel high survives shrinking",
     {"00000000", "00000000", "55555555", "00000000"}, 2, 2, {"00", "55"}},
    {"a lone dot survives", {"0000", "0000", "0007", "0000"}, 1, 1, {"7"}},
    {"the most common colour other than 0 wins", {"3370", "0000"}, 1, 1, {"3"}},
    {"background only where there is nothing else", {"0000", "0000"}, 2, 1, {"00"}},
    {"a vertical line keeps its column", {"0100", "0100", "0100", "0100"}, 2, 2, {"10", "10"}},
    {"growing repeats pixels", {"12", "34"}, 4, 4, {"1122", "1122", "3344", "3344"}},
    {"unchanged size is the page", {"1234", "5678"}, 4, 2, {"1234", "5678"}},
    {"uneven shrink covers every pixel", {"000001"}, 4, 1, {"0001"}},
    {"a colour down a column outnumbers another", {"2", "3", "3"}, 1, 1, {"3"}},
    {"colours side by side are counted", {"1222"}, 1, 1, {"2"}},
    {"equals: the first in reading order", {"02", "30"}, 1, 1, {"2"}},
    {"two colours in one column and 0 between", {"40", "00", "60", "60"}, 1, 1, {"6"}},
    {"a mixed column and a column of one colour", {"31", "31", "10"}, 1, 1, {"1"}},
    {"equals across mixed columns: reading order", {"21", "12"}, 1, 1, {"2"}},
    {"colours whose bits nest are two colours", {"3", "1", "1"}, 1, 1, {"1"}},
    {"two colours side by side are not their bits together", {"12", "12", "10"}, 1, 1, {"1"}},
};

TEST(CoverageSampler, ShrinksWithoutLosingThinLinesAndGrowsByRepeating) {
  for (const SampleCase& c : sample_cases) {
    const std::vector<std::uint8_t> page = picture(c.page);
    const int page_width = static_cast<int>(c.page[0].size());
    const int page_height = static_cast<int>(c.page.size());
    CoverageSampler sampler;
    sampler.resize(page_width, page_height, c.width, c.height);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(c.width * c.height), 0xEE);
    sampler.sample(page.data(), out.data());
    EXPECT_EQ(out, picture(c.expected)) << c.name;
  }
}

// The top colour numbers of a page of 256 colours, two pixels to one.
TEST(CoverageSampler, ShrinksTheTopColourNumbers) {
  struct Case {
    std::vector<std::uint8_t> page;
    std::uint8_t expected;
  } cases[] = {{{0, 255}, 255}, {{255, 255}, 255}, {{255, 254}, 255}, {{254, 255}, 254}, {{0, 0}, 0}};
  for (const Case& c : cases) {
    CoverageSampler sampler;
    sampler.resize(2, 1, 1, 1);
    std::uint8_t out = 0xEE;
    sampler.sample(c.page.data(), &out);
    EXPECT_EQ(out, c.expected) << int{c.page[0]} << " " << int{c.page[1]};
  }
}

// Only what lies over the part given is sampled again: the marks (E) left in
// the rest stay, the output pixels over it follow the page.
struct PartCase {
  const char* name;
  Rect part;
  std::vector<std::string> expected;
};

const PartCase part_cases[] = {
    {"one page pixel", {5, 2, 1, 1}, {"EEEE", "EE9E"}},
    {"a pixel on a boundary of two outputs meets only its own", {4, 0, 1, 1}, {"EE0E", "EEEE"}},
    {"two pixels across a boundary", {3, 1, 2, 1}, {"E30E", "EEEE"}},
    {"the whole page", {0, 0, 8, 4}, {"0300", "0090"}},
};

TEST(CoverageSampler, SamplesOnlyOverThePartGiven) {
  // 8 x 4 to 4 x 2: each output pixel covers 2 x 2 page pixels.
  const std::vector<std::uint8_t> page = picture({"00000000", "00030000", "00000900", "00000000"});
  for (const PartCase& c : part_cases) {
    CoverageSampler sampler;
    sampler.resize(8, 4, 4, 2);
    std::vector<std::uint8_t> out(8, 0xE);
    sampler.sample(page.data(), out.data(), c.part);
    EXPECT_EQ(out, picture(c.expected)) << c.name;
  }
}

// Growing, a page pixel lies under several output pixels: all of them.
TEST(CoverageSampler, GrowingSamplesEveryOutputOverThePart) {
  const std::vector<std::uint8_t> page = picture({"12", "34"});
  CoverageSampler sampler;
  sampler.resize(2, 2, 4, 4);
  std::vector<std::uint8_t> out(16, 0xE);
  sampler.sample(page.data(), out.data(), Rect{1, 1, 1, 1});
  EXPECT_EQ(out, picture({"EEEE", "EEEE", "EE44", "EE44"}));
}

// The caller learns which output pixels it has to show again.
TEST(CoverageSampler, GivesTheOutputPixelsItWrote) {
  const std::vector<std::uint8_t> page(8 * 4, 0);
  CoverageSampler sampler;
  sampler.resize(8, 4, 4, 2);
  std::vector<std::uint8_t> out(8, 0);
  EXPECT_EQ(sampler.sample(page.data(), out.data(), Rect{3, 1, 2, 1}), (Rect{1, 0, 2, 1}));
  EXPECT_EQ(sampler.sample(page.data(), out.data(), Rect{0, 0, 8, 4}), (Rect{0, 0, 4, 2}));
}

// Against the page as last sampled: only boxes over changed strips of
// page columns are sampled again (the marks E stay elsewhere), one part a
// run of them, and seen ends up as the page.
struct ChangeCase {
  const char* name;
  std::vector<std::pair<int, int>> changed;  // page pixels set to colour 5
  std::vector<std::string> expected;
  std::vector<Rect> parts;
};

const ChangeCase change_cases[] = {
    {"nothing changed", {}, {"EEEEEEEEEEEE", "EEEEEEEEEEEE"}, {}},
    {"one pixel: its strip's boxes", {{3, 1}}, {"5000EEEEEEEE", "EEEEEEEEEEEE"}, {{0, 0, 4, 1}}},
    {"changes far apart in a band are two parts",
     {{3, 0}, {90, 1}},
     {"5000EEEE0005", "EEEEEEEEEEEE"},
     {{0, 0, 4, 1}, {8, 0, 4, 1}}},
    {"neighbouring strips are one part", {{31, 0}, {32, 0}}, {"00055000EEEE", "EEEEEEEEEEEE"}, {{0, 0, 8, 1}}},
    {"each band on its own", {{70, 0}, {5, 3}}, {"EEEEEEEE5000", "5000EEEEEEEE"}, {{8, 0, 4, 1}, {0, 1, 4, 1}}},
};

TEST(CoverageSampler, SamplesOnlyWhatChangedSinceLastSeen) {
  // 96 x 4 to 12 x 2: each output pixel covers 8 x 2 page pixels.
  for (const ChangeCase& c : change_cases) {
    std::vector<std::uint8_t> page(96 * 4, 0), seen(96 * 4, 0);
    for (const auto& [x, y] : c.changed) page[static_cast<std::size_t>(y * 96 + x)] = 5;
    CoverageSampler sampler;
    sampler.resize(96, 4, 12, 2);
    std::vector<std::uint8_t> out(24, 0xE);
    std::vector<Rect> parts;
    sampler.sample_changes(page.data(), seen.data(), out.data(), parts);
    EXPECT_EQ(out, picture(c.expected)) << c.name;
    EXPECT_EQ(parts, c.parts) << c.name;
    EXPECT_EQ(seen, page) << c.name;
  }
}

// Growing, output rows share page rows: each is compared with the page as
// it was before any of them was sampled.
TEST(CoverageSampler, GrowingSamplesEveryOutputRowOverAChange) {
  std::vector<std::uint8_t> seen = picture({"00", "00"});
  const std::vector<std::uint8_t> page = picture({"10", "00"});
  CoverageSampler sampler;
  sampler.resize(2, 2, 4, 4);
  std::vector<std::uint8_t> out(16, 0xE);
  std::vector<Rect> parts;
  sampler.sample_changes(page.data(), seen.data(), out.data(), parts);
  EXPECT_EQ(out, picture({"1100", "1100", "EEEE", "EEEE"}));
  EXPECT_EQ(parts, (std::vector<Rect>{{0, 0, 4, 1}, {0, 1, 4, 1}}));
  EXPECT_EQ(seen, page);
}

}  // namespace
}  // namespace velmora::core
