/*
 * Checks how next_picture_path picks a name-NNNN file name, by filling a temporary directory step
 * by step and asking again.
 */
#include "picture_keys.h"

#include <gtest/gtest.h>

#include <fstream>

#include "velmora/test_support/temp_dir.h"

namespace velmora::platform {
namespace {

using test_support::TempDir;

void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

TEST(PicturePath, TheFirstFreeNumberFromZero) {
  TempDir dir;
  EXPECT_EQ(next_picture_path("rockfield", ".png", dir.path()), dir.path() / "rockfield-0000.png");
  touch(dir.path() / "rockfield-0000.png");
  touch(dir.path() / "rockfield-0001.png");
  // A file of another program takes no number from rockfield: 0002 is still free for it below.
  touch(dir.path() / "globe-0002.png");
  EXPECT_EQ(next_picture_path("rockfield", ".png", dir.path()), dir.path() / "rockfield-0002.png");
  // The lowest gap wins, not one past the highest number: with 0000, 0001 and 0003 present the
  // answer stays 0002.
  touch(dir.path() / "rockfield-0003.png");
  EXPECT_EQ(next_picture_path("rockfield", ".png", dir.path()), dir.path() / "rockfield-0002.png");
}

TEST(PicturePath, RecordingsAndScreenshotsCountApart) {
  TempDir dir;
  touch(dir.path() / "tumble-0000.png");
  EXPECT_EQ(next_picture_path("tumble", ".gif", dir.path()), dir.path() / "tumble-0000.gif");
  touch(dir.path() / "tumble-0000.gif");
  EXPECT_EQ(next_picture_path("tumble", ".gif", dir.path()), dir.path() / "tumble-0001.gif");
  EXPECT_EQ(next_picture_path("tumble", ".mp4", dir.path()), dir.path() / "tumble-0000.mp4");
}

TEST(PicturePath, ALinkToNothingIsTakenToo) {
  TempDir dir;
  // A test for existence that follows links would report this name as free, since the target is
  // missing.
  std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "globe-0000.gif");
  EXPECT_EQ(next_picture_path("globe", ".gif", dir.path()), dir.path() / "globe-0001.gif");
}

}  // namespace
}  // namespace velmora::platform
