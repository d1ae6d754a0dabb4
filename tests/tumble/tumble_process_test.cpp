/*
 * Runs the built tumble program headless and judges it by its exit status, its output and the PNG
 * frames it records. RunTumble passes the frame count and the recording path as settings, and each
 * recording goes into a TempDir that vanishes with the test. Whole files are compared to show that
 * two runs agree, and decoded pixels to show what a frame holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "title_frame.h"
#include "velmora/test_support/headless_run.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"

namespace {

using namespace velmora::test_support;

ProcessResult RunTumble(const Settings& settings) { return run_headless(program_path("tumble"), {}, settings); }

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Copies the bytes unchanged, since PNG data may hold anything. A file that cannot be opened
  // yields an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keyed by the bare file name, so that recordings from different folders can be compared directly.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = Contents(entry.path());
  return files;
}

RgbImage ReadFrame(const std::string& path) {
  std::string error;
  auto image = read_png(path, &error);
  // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded here
  // and the caller goes on with an empty image.
  EXPECT_TRUE(image) << path << ": " << error;
  return image ? *image : RgbImage{};
}

// Colour numbers of the standard palette, as letters for the pictures.
char Letter(RgbPixel p) {
  if (p == RgbPixel{0, 0, 0}) return '.';
  if (p == RgbPixel{0xFF, 0xFF, 0x55}) return 'Y';  // 14
  if (p == RgbPixel{0xAA, 0x00, 0xAA}) return 'm';  // 5
  return '#';
}

int SetPixels(const RgbImage& image) {
  int set = 0;
  for (const auto& p : image.pixels) set += !(p == RgbPixel{0, 0, 0});
  return set;
}

TEST(TumbleProcess, StartUpFrameIsTheTitleInModeOne) {
  TempDir dir;
  // The %d in the path becomes the frame number, and frame 0 is recorded even with a frame count
  // of 0.
  const ProcessResult r = RunTumble({{"VELMORA_FRAMES", "0"}, {"VELMORA_RECORD", dir.file("out/%d.png")}});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const RgbImage frame = ReadFrame(dir.file("out/0.png"));
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 350);
  EXPECT_EQ(TitleFrameProblem(frame, 319, 174), "");
}

TEST(TumbleProcess, WithoutAnAdapterEndsWithTheLibrarysOneLineError) {
  const ProcessResult r = RunTumble({{"VELMORA_ADAPTER", "none"}});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(r.out, "");
  // Needed for the next check: with no text, size() - 1 wraps round to the value that find returns
  // for no match, and the two would compare equal.
  ASSERT_FALSE(r.err.empty());
  // The first newline being the last character means exactly one line.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// Frame 0 is the title; then one frame for each key test, showing the visual
// page. Frames 1 and 2 show the two pages still empty; frame 3 shows page 0
// with the group as built.
TEST(TumbleProcess, TwoRunsRecordTheSameFramesOnAlternatingPages) {
  TempDir dir;
  for (const char* run : {"a", "b"}) {
    const ProcessResult r = RunTumble(
        {{"VELMORA_FRAMES", "300"}, {"VELMORA_RECORD", dir.file(std::string(run) + "/%04d.png")}});
    ASSERT_EQ(r.exit_status, 0) << r.err;
  }
  const auto a = Files(dir.file("a")), b = Files(dir.file("b"));
  EXPECT_GE(a.size(), 300u);
  // A plain comparison, because EXPECT_EQ would print the bytes of every file on failure.
  EXPECT_TRUE(a == b) << "the two runs differ";

  EXPECT_EQ(SetPixels(ReadFrame(dir.file("a/0001.png"))), 0);
  EXPECT_EQ(SetPixels(ReadFrame(dir.file("a/0002.png"))), 0);

  // Upside down as built: the chevron above the centre (319, 174), the two
  // small squares below it. '?' is either colour: the chevron's slanted edges
  // meet pixel centres on the edge.
  const std::vector<std::string> face = {
      ".........................",
      ".........................",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYY?mYYYYYYYYYY..",
      "..YYYYYYYYmmmmmYYYYYYYY..",
      "..YYYYYY?mmmmmmmYYYYYYY..",
      "..YYYYY?mmmYYYmmmYYYYYY..",
      "..YYYYmmmYYYYYYYmmmYYYY..",
      "..YYYmmYYYYYYYYYYYmmYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYmmmYYYYYYYmmmYYYY..",
      "..YYYYmmmYYYYYYYmmmYYYY..",
      "..YYYYmmmYYYYYYYmmmYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      "..YYYYYYYYYYYYYYYYYYYYY..",
      ".........................",
      ".........................",
  };
  const RgbImage first = ReadFrame(dir.file("a/0003.png"));
  // The size is settled before pixels are read at fixed places, the farthest being (331, 186).
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 350);
  for (int row = 0; row < static_cast<int>(face.size()); ++row) {
    for (int col = 0; col < static_cast<int>(face[0].size()); ++col) {
      const char want = face[row][col];
      // The picture is 25 by 25 and starts at (307, 162), so its middle cell, row 12 and column
      // 12, is the centre (319, 174).
      const char got = Letter(first.at(307 + col, 162 + row));
      if (want == '?')
        EXPECT_TRUE(got == 'Y' || got == 'm') << "(" << 307 + col << ", " << 162 + row << ")";
      else
        EXPECT_EQ(got, want) << "(" << 307 + col << ", " << 162 + row << ")";
    }
  }
  // The picture covers only the square and a two-pixel border. As the square has 441 set pixels,
  // an equal total for the frame rules out any elsewhere.
  EXPECT_EQ(SetPixels(first), 21 * 21) << "nothing outside the square";

  // From then on every frame shows a drawn page, and the group keeps moving.
  for (int frame = 4; frame < 300; ++frame) {
    char name[16];
    // Padded to four digits to match the %04d of the recording path.
    std::snprintf(name, sizeof name, "%04d.png", frame);
    char previous[16];
    std::snprintf(previous, sizeof previous, "%04d.png", frame - 1);
    // Stops the test at a missing frame, since at() would throw for a name that is not in the map.
    ASSERT_TRUE(a.count(name)) << name;
    // Compares the files' bytes: an unchanged picture would be expected to give the same file
    // again, just as the two runs do.
    EXPECT_NE(a.at(name), a.at(previous)) << name;
  }
}

}  // namespace
