// The rules a recording keeps with the files already there: one run at a time
// a target (its lock), a numbered name never mixed with older files, the
// leftovers of killed runs removed, a replaced file keeping its permissions.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "picture_files.h"
#include "velmora/record/recorder.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::record {
namespace {

using testing::folder_names;
using testing::Picture;
using testing::read_png_file;
using testing::test_palette;
using testing::write_text;
using test_support::TempDir;

// The rows use four different colours, so a reader comparing pixels notices a shifted or swapped
// colour number.
const Picture picture({"120", "003"}, test_palette(16));

// The number of a process that has ended (and been reaped).
pid_t ended_process() {
  // The child ends at once, and the wait that follows reaps it. Without that it would remain as a
  // zombie, whose number still counts as that of an existing process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(RecordLock, ASecondRecorderOfTheSameTargetIsRefusedUntilTheFirstHasFinished) {
  // One name for each kind of recording: an animation, a last frame, and numbered frames in a
  // folder that the first open creates.
  for (const char* name : {"run.gif", "last.png", "frames/%05d.png"}) {
    TempDir dir;
    std::string error;
    auto first = Recorder::open(dir.file(name), error);
    ASSERT_NE(first, nullptr) << error;
    // Both recorders live in this one process, so the lock must hold between two opens of the same
    // process as well; a lock owned by the process as a whole would let the second one in.
    EXPECT_EQ(Recorder::open(dir.file(name), error), nullptr) << name;
    EXPECT_EQ(error, "VELMORA_RECORD='" + dir.file(name) +
                         "': another run is recording into it; accepted: one run recording into a file or "
                         "numbered name at a time");
    // The first recorder still exists when the second opens: finish gives the lock up, not the
    // destructor.
    ASSERT_TRUE(first->finish(error)) << error;
    auto second = Recorder::open(dir.file(name), error);
    EXPECT_NE(second, nullptr) << error;
  }
}

TEST(RecordLock, ALockFileLeftByAKilledRunIsTakenOver) {
  TempDir dir;
  // The file is there but nobody holds it. Its mere existence must not count as a lock, or one
  // killed run would block the target for good.
  write_text(dir.file(".run.gif.lock"), "");
  std::string error;
  auto recorder = Recorder::open(dir.file("run.gif"), error);
  ASSERT_NE(recorder, nullptr) << error;
  ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
  ASSERT_TRUE(recorder->finish(error)) << error;
  // The lock that was taken over is removed at the end like one the recorder made itself.
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"run.gif"});
}

struct TwoNames {
  const char* first;
  const char* second;
  bool share_a_lock;  // the two patterns can make a name in common
};
void PrintTo(const TwoNames& c, std::ostream* out) { *out << c.first << " and " << c.second; }

class RecordLockOfNames : public ::testing::TestWithParam<TwoNames> {};

// Patterns that differ only in width meet at one lock name, but 1%d.png and %d.png do not, and
// must still refuse each other. The recorder therefore has to compare what the patterns can
// produce, beyond the names of the locks.
TEST_P(RecordLockOfNames, IsSharedByPatternsThatMakeTheSameFiles) {
  const TwoNames& c = GetParam();
  TempDir dir;
  std::string error;
  auto first = Recorder::open(dir.file(c.first), error);
  ASSERT_NE(first, nullptr) << error;
  auto second = Recorder::open(dir.file(c.second), error);
  if (!c.share_a_lock) {
    // Patterns with no name in common must be able to record side by side in one folder, with both
    // recorders open.
    EXPECT_NE(second, nullptr) << error;
    return;
  }
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(error, "VELMORA_RECORD='" + dir.file(c.second) +
                       "': another run is recording into it; accepted: one run recording into a file or "
                       "numbered name at a time");
}

// 1%d.png makes 10.png as its frame 0 and %d0.png makes it as frame 1, while %d.png gets there at
// frame 10. The last two pairs can never meet: a name of a%d.png starts with a letter, and one of
// %d.gif.png has more than digits before .png.
INSTANTIATE_TEST_SUITE_P(Cases, RecordLockOfNames,
                         ::testing::Values(TwoNames{"%d.png", "%1d.png", true}, TwoNames{"%d.png", "%01d.png", true},
                                           TwoNames{"%1d.png", "%01d.png", true},
                                           // frame 1000 is 1000.png for both
                                           TwoNames{"%04d.png", "%d.png", true},
                                           // both make 10.png
                                           TwoNames{"1%d.png", "%d.png", true}, TwoNames{"%d0.png", "%d.png", true},
                                           TwoNames{"f %d.png", "f%3d.png", true},  // f 10.png
                                           TwoNames{"a%d.png", "%d.png", false},
                                           TwoNames{"%d.png", "%d.gif.png", false}));

struct OldFiles {
  const char* pattern;
  std::vector<std::string> files;  // already in the folder
  // Zero means that the pattern must be accepted despite the files; any other number must appear
  // in the message.
  int of_the_pattern;              // how many of them the pattern gives
};
void PrintTo(const OldFiles& c, std::ostream* out) { *out << c.pattern; }

class NumberedName : public ::testing::TestWithParam<OldFiles> {};

TEST_P(NumberedName, IsRefusedWhenFilesOfItAreThereAndCountsOnlyThose) {
  const OldFiles& c = GetParam();
  TempDir dir;
  for (const auto& file : c.files) write_text(dir.file(file), "old");
  std::string error;
  auto recorder = Recorder::open(dir.file(c.pattern), error);
  if (c.of_the_pattern == 0) {
    EXPECT_NE(recorder, nullptr) << error;
    return;
  }
  EXPECT_EQ(recorder, nullptr);
  // The count is part of the text, and the wording changes between one file and several.
  EXPECT_EQ(error, "VELMORA_RECORD='" + dir.file(c.pattern) + "': " + std::to_string(c.of_the_pattern) +
                       (c.of_the_pattern == 1 ? " file of it already exists in '" : " files of it already exist in '") +
                       dir.path().string() +
                       "'; accepted: a numbered name none of whose files exist yet (move or remove the old ones "
                       "first)");
  // The old files must all still be there after the refusal, with no lock beside them. The copy is
  // sorted because folder_names returns sorted names.
  auto left = c.files;
  std::sort(left.begin(), left.end());
  EXPECT_EQ(folder_names(dir.path()), left);
}

// A file counts only if some frame number gives exactly its name. For %04d, 12345.png counts
// because the width is a minimum, but 00007.png does not, as frame 7 is 0007.png. For f%3d, "f
// 7.png" and f1234.png count, while f007.png has zeros where the pattern puts spaces. The numbers
// need not follow each other: 0501.png counts although 0002.png is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberedName,
    ::testing::Values(OldFiles{"%04d.png", {"0000.png", "0001.png", "0501.png"}, 3},
                      OldFiles{"%04d.png", {"0102.png"}, 1},
                      OldFiles{"%04d.png", {"12345.png", "0007.png"}, 2},
                      // Names the pattern never gives: other widths, other words.
                      OldFiles{"%04d.png", {"007.png", "00007.png", "x0001.png", "0001.png.bak", "-001.png"}, 0},
                      OldFiles{"f%d.png", {"f0.png", "f17.png", "f017.png", "g1.png"}, 2},
                      OldFiles{"f%3d.png", {"f  7.png", "f007.png", "f1234.png"}, 2},
                      OldFiles{"f%d.png", {".f1.png.tmp-1", "f.png"}, 0}));

TEST(StaleTemporaries, ThoseOfEndedRunsAreRemovedAndNothingElse) {
  TempDir dir;
  const std::string dead = std::to_string(ended_process());
  // The parent process serves as a writer that is still running and is not this process.
  const std::string alive = std::to_string(::getppid());
  const std::vector<std::string> kept = {
      ".run.gif.tmp-" + alive,          // its writer still runs
      ".run.gif.tmp-" + dead + "x",     // not our pattern
      ".run.gif.tmpx-" + dead,          // not our pattern
      ".other.gif.tmp-" + dead,         // another target's
      "run.gif.tmp-" + dead,            // not hidden
  };
  for (const auto& name : kept) write_text(dir.file(name), "kept");
  // This is the one entry expected to vanish: hidden, named after this target, and with the number
  // of a process that has ended.
  write_text(dir.file(".run.gif.tmp-" + dead), "left by a killed run");
  std::filesystem::create_directory(dir.file(".run.gif.tmp-1"));  // a folder is never removed
  std::string error;
  auto recorder = Recorder::open(dir.file("run.gif"), error);
  ASSERT_NE(recorder, nullptr) << error;
  ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
  ASSERT_TRUE(recorder->finish(error)) << error;
  // The stale file is left out of the expected names, so the test fails both if it survives and if
  // one of the others is removed.
  auto expected = kept;
  expected.push_back(".run.gif.tmp-1");
  expected.push_back("run.gif");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_names(dir.path()), expected);
}

TEST(StaleTemporaries, OfANameTooLongForTheUsualTemporaryAreFoundToo) {
  TempDir dir;
  // The name has 254 bytes and fits the usual limit of 255, but a leading dot and ".tmp-" with a
  // process number would pass it, and so would a dot and ".lock" (260). The recorder needs shorter
  // names for both.
  const std::string name = std::string(250, 'n') + ".png";
  std::string error;
  {
    // The inner block ends the recorder's life before the folder is listed.
    auto recorder = Recorder::open(dir.file(name), error);
    ASSERT_NE(recorder, nullptr) << error;
    ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
    ASSERT_TRUE(recorder->finish(error)) << error;
  }
  EXPECT_EQ(read_png_file(dir.file(name)).pixels, picture.pixels);
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{name});
}

TEST(Replacing, AnEarlierFileKeepsItsPermissions) {
  // Mode 0444 is the hard one: an ordinary user cannot open such a file for writing, so the new
  // recording has to take its place instead of being written into it.
  for (const mode_t mode : {0600, 0640, 0444}) {
    for (const char* name : {"last.png", "run.gif"}) {
      TempDir dir;
      write_text(dir.file(name), "an earlier recording");
      ::chmod(dir.file(name).c_str(), mode);
      std::string error;
      auto recorder = Recorder::open(dir.file(name), error);
      ASSERT_NE(recorder, nullptr) << error;
      ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
      ASSERT_TRUE(recorder->finish(error)) << error;
      struct stat st{};
      ASSERT_EQ(::stat(dir.file(name).c_str(), &st), 0);
      // The mask drops the file type from st_mode and keeps the permission bits, including set-id
      // and sticky.
      EXPECT_EQ(st.st_mode & 07777, mode) << name;
      // The earlier text is 20 bytes long, so another size shows that the file really was replaced
      // and did not merely keep its mode by being left alone.
      EXPECT_NE(std::filesystem::file_size(dir.file(name)), 20u) << name;
    }
  }
}

// The mode of a file someone else put there says nothing of how the user
// wants the recording kept: a world-writable plant must not make it so.
TEST(Replacing, AFileOfAnotherUserDoesNotGiveItsMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  // A fixed umask makes the expected mode certain: 0666 without the bits of 0022 is 0644. The
  // caller's umask is put back at the end because it belongs to the whole process.
  const mode_t umask = ::umask(0022);
  for (const char* name : {"last.png", "run.gif"}) {
    TempDir dir;
    write_text(dir.file(name), "planted");
    ASSERT_EQ(::chown(dir.file(name).c_str(), 54321, 54321), 0);
    ::chmod(dir.file(name).c_str(), 0666);
    std::string error;
    auto recorder = Recorder::open(dir.file(name), error);
    ASSERT_NE(recorder, nullptr) << error;
    ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
    ASSERT_TRUE(recorder->finish(error)) << error;
    struct stat st{};
    ASSERT_EQ(::stat(dir.file(name).c_str(), &st), 0);
    // 0666 here would mean that the mode was taken over from the other user's file.
    EXPECT_EQ(st.st_mode & 07777, 0644u) << name;
    // The owner must be root, which shows that a new file took the place of the old one; writing
    // into the old one would have kept its owner.
    EXPECT_EQ(st.st_uid, 0u) << name;
  }
  ::umask(umask);
}

}  // namespace
}  // namespace velmora::record
