// A file that cannot be written is never left half-done: no partial file
// under the requested name, and an earlier file of that name untouched.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>

#include "picture_files.h"
#include "velmora/record/recorder.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::record {
namespace {

using testing::exists;
using testing::file_text;
using testing::folder_names;
using testing::Picture;
using testing::read_png_file;
using testing::test_palette;
using testing::write_text;
using test_support::TempDir;

const Picture picture({"0110", "1001"}, test_palette(2));

// Where a recorder of name puts its bytes until the file is whole; every
// numbered name has the stem of its lock (".%d.png" for "%04d.png").
std::string temp_path_of(const TempDir& dir, const std::string& stem) {
  // The recorder runs in this process, so its temporary carries this process's number: for run.gif
  // and process 42 that is .run.gif.tmp-42.
  return dir.file("." + stem + ".tmp-" + std::to_string(::getpid()));
}

// A folder where the temporary file should go: nothing can be created there.
void block(const std::string& path) { std::filesystem::create_directory(path); }

// Writes past limit bytes fail with EFBIG, as a full disk fails with ENOSPC:
// a real write error in the middle of a file.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    // By default SIGXFSZ ends the process. Only when it is ignored does the write return with
    // EFBIG, so this has to come before the limit is lowered.
    previous_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    // Only the soft limit changes. The hard one stays as it was, so that the destructor may raise
    // the soft limit again without special rights.
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Undone in the reverse order: the limit goes up while the signal is still ignored, so no write
  // can meet the low limit with the signal's default action in force.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_signal_);
  }

 private:
  rlimit previous_{};
  void (*previous_signal_)(int);
};

TEST(WriteFailure, GifThatOutgrowsTheDiskKeepsTheReasonAndLeavesNoFile) {
  TempDir dir;
  write_text(dir.file("run.gif"), "earlier");
  std::string error;
  auto recorder = Recorder::open(dir.file("run.gif"), error);
  ASSERT_NE(recorder, nullptr) << error;
  // The fixed seed makes each run the same, and noise hardly compresses: 200 x 200 pixels of 16
  // colours need about 20,000 bytes a frame.
  std::mt19937 noise(3);
  std::vector<std::uint8_t> pixels(200 * 200);
  auto colors = test_palette(16);
  std::string failure;
  {
    // The limit holds for every file this process writes, so the block covers just the recording.
    // 262,144 bytes have room for about 13 such frames, far fewer than the 40 offered.
    FileSizeLimit limit(256 * 1024);
    for (int i = 0; i < 40 && failure.empty(); ++i) {
      for (auto& p : pixels) p = static_cast<std::uint8_t>(noise() % 16);
      // The first failure is kept and ends the loop. Later calls would return true again, because
      // a broken animation reports its failure from frame() only once.
      if (!recorder->frame({pixels, 200, 200, colors, 1.0}, i / 60.0, error)) failure = error;
    }
  }
  EXPECT_EQ(failure, "VELMORA_RECORD: cannot write '" + dir.file("run.gif") + "': File too large");
  // A fresh string shows that finish gives the reason again itself and that the text is not left
  // over from the failed frame.
  std::string at_finish;
  EXPECT_FALSE(recorder->finish(at_finish));
  EXPECT_EQ(at_finish, failure);
  // The temporary file and the lock are both gone, and the earlier recording is still in place.
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"run.gif"});
  EXPECT_EQ(file_text(dir.file("run.gif")), "earlier");
}

// The last bytes go out at finish: a failure there is reported with its own reason too.
TEST(WriteFailure, GifThatOutgrowsTheDiskAtFinishKeepsTheReasonAndLeavesNoFile) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("run.gif"), error);
  ASSERT_NE(recorder, nullptr) << error;
  std::mt19937 noise(4);
  std::vector<std::uint8_t> pixels(100 * 100);
  auto colors = test_palette(16);
  for (int i = 0; i < 3; ++i) {
    for (auto& p : pixels) p = static_cast<std::uint8_t>(noise() % 16);
    ASSERT_TRUE(recorder->frame({pixels, 100, 100, colors, 1.0}, i / 60.0, error)) << error;
  }
  // This is what has reached the disk so far; bytes that the recorder still holds back are not
  // counted.
  auto temp_size = std::filesystem::file_size(temp_path_of(dir, "run.gif"));
  bool finished;
  {
    // Leaves room for a single byte more than is already written, so the frames succeed and the
    // first real write at finish fails.
    FileSizeLimit limit(temp_size + 1);
    finished = recorder->finish(error);
  }
  // Checked after the block, when the limit is lifted, so that the test's own output is not
  // subject to it.
  EXPECT_FALSE(finished);
  EXPECT_EQ(error, "VELMORA_RECORD: cannot write '" + dir.file("run.gif") + "': File too large");
  EXPECT_TRUE(folder_names(dir.path()).empty());
}

TEST(WriteFailure, NumberedFrameThatOutgrowsTheDiskLeavesAnEarlierFileUntouched) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("%04d.png"), error);
  ASSERT_NE(recorder, nullptr) << error;
  write_text(dir.file("0000.png"), "earlier");  // a numbered name starts only without such files
  std::mt19937 noise(5);
  std::vector<std::uint8_t> pixels(200 * 200);
  for (auto& p : pixels) p = static_cast<std::uint8_t>(noise() % 16);
  bool written;
  {
    // The frame needs about 20,000 bytes at 4 bits a pixel, so 4,096 cut it off in the middle of
    // the file.
    FileSizeLimit limit(4 * 1024);
    written = recorder->frame({pixels, 200, 200, test_palette(16), 1.0}, 0, error);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "VELMORA_RECORD: cannot write '" + dir.file("0000.png") + "': File too large");
  // The lock is still there because the recording goes on after a failed frame, but the partial
  // temporary file has been removed.
  EXPECT_EQ(folder_names(dir.path()), (std::vector<std::string>{".%d.png.lock", "0000.png"}));
  EXPECT_EQ(file_text(dir.file("0000.png")), "earlier");
}

TEST(WriteFailure, NumberedFrameAfterOneThatFailedIsStillWrittenUnderItsOwnNumber) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("r/%05d.png"), error);
  ASSERT_NE(recorder, nullptr) << error;
  ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;

  // A folder in the place of the temporary file makes the next frame fail, and removing it later
  // lets writing work again. All numbered frames of the run share this one temporary name.
  block(dir.file("r/" + std::string(".%d.png.tmp-") + std::to_string(::getpid())));
  EXPECT_FALSE(recorder->frame(picture.frame(), 0, error));
  EXPECT_TRUE(error.starts_with("VELMORA_RECORD: cannot write '" + dir.file("r/00001.png") + "': ")) << error;

  std::filesystem::remove(dir.file("r/" + std::string(".%d.png.tmp-") + std::to_string(::getpid())));
  EXPECT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
  // The failed frame used up number 1, so the next one is 00002.png and a gap remains. Reusing the
  // number would shift every later frame.
  EXPECT_EQ(folder_names(dir.file("r")), (std::vector<std::string>{".%d.png.lock", "00000.png", "00002.png"}));
  EXPECT_EQ(read_png_file(dir.file("r/00002.png")).pixels, picture.pixels);
}

// A folder of the same name made after the run's was removed is not the
// run's: no lock of it is there, so no frame goes into it.
TEST(WriteFailure, NumberedFrameInARemovedFolderIsReportedAndNoneGoesIntoANewFolderOfItsName) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("r/%05d.png"), error);
  ASSERT_NE(recorder, nullptr) << error;
  ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;

  // This removes the lock along with the folder, so the run no longer has a claim on anything
  // under that path.
  std::filesystem::remove_all(dir.file("r"));
  EXPECT_FALSE(recorder->frame(picture.frame(), 0, error));
  EXPECT_EQ(error, "VELMORA_RECORD: cannot write '" + dir.file("r/00001.png") + "': No such file or directory");

  // Now the path exists again and a plain write to it would succeed. The recorder has to tell this
  // folder from the one it opened, and the number still moves on to 2.
  std::filesystem::create_directory(dir.file("r"));
  EXPECT_FALSE(recorder->frame(picture.frame(), 0, error));
  EXPECT_EQ(error, "VELMORA_RECORD: cannot write '" + dir.file("r/00002.png") + "': No such file or directory");
  EXPECT_TRUE(folder_names(dir.file("r")).empty());
}

TEST(WriteFailure, NumberedFrameLeavesAnEarlierFileOfItsNameUntouched) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("%04d.png"), error);
  ASSERT_NE(recorder, nullptr) << error;
  write_text(dir.file("0000.png"), "earlier");  // a numbered name starts only without such files
  // The stem is that of the lock, without the width; blocking a name with %04d in it would block
  // nothing.
  block(temp_path_of(dir, "%d.png"));
  EXPECT_FALSE(recorder->frame(picture.frame(), 0, error));
  EXPECT_TRUE(error.starts_with("VELMORA_RECORD: cannot write '" + dir.file("0000.png") + "': ")) << error;
  EXPECT_EQ(file_text(dir.file("0000.png")), "earlier");
}

TEST(WriteFailure, LastFramePngLeavesAnEarlierFileUntouched) {
  TempDir dir;
  write_text(dir.file("last.png"), "earlier");
  std::string error;
  auto recorder = Recorder::open(dir.file("last.png"), error);
  ASSERT_NE(recorder, nullptr) << error;
  ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
  // Blocked only after the frame was accepted: a last-frame recording writes nothing until finish,
  // so that is where the failure must show.
  block(temp_path_of(dir, "last.png"));

  EXPECT_FALSE(recorder->finish(error));
  EXPECT_TRUE(error.starts_with("VELMORA_RECORD: cannot write '" + dir.file("last.png") + "': ")) << error;
  EXPECT_EQ(file_text(dir.file("last.png")), "earlier");
  // A second finish must repeat the same reason and not turn the failure into a success.
  std::string again;
  EXPECT_FALSE(recorder->finish(again));  // the failure stays reported
  EXPECT_EQ(again, error);
}

TEST(WriteFailure, GifThatCannotBeStartedIsReportedOnceAndAtFinish) {
  TempDir dir;
  write_text(dir.file("run.gif"), "earlier");
  std::string error;
  auto recorder = Recorder::open(dir.file("run.gif"), error);
  ASSERT_NE(recorder, nullptr) << error;
  // Opening succeeded because the animation's temporary file is not created until the first frame
  // arrives.
  block(temp_path_of(dir, "run.gif"));

  EXPECT_FALSE(recorder->frame(picture.frame(), 0, error));
  EXPECT_TRUE(error.starts_with("VELMORA_RECORD: cannot write '" + dir.file("run.gif") + "': ")) << error;
  std::string later;
  // After its one report the recorder accepts further frames and ignores them, so a caller that
  // prints each error does not print one for every frame. A separate string keeps the first reason
  // for the comparison below.
  EXPECT_TRUE(recorder->frame(picture.frame(), 0.1, later));
  EXPECT_FALSE(recorder->finish(later));
  EXPECT_EQ(later, error);
  EXPECT_EQ(file_text(dir.file("run.gif")), "earlier");
}

TEST(WriteFailure, GifWhoseFolderVanishesMidRunLeavesNoFile) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("out/run.gif"), error);
  ASSERT_NE(recorder, nullptr) << error;
  ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
  ASSERT_TRUE(recorder->frame(picture.frame(), 0.1, error)) << error;
  // The temporary file goes with its folder while the recorder still has it open. On POSIX systems
  // writes to such a file can go on succeeding, so the loss may show only when the file should get
  // its final name.
  std::filesystem::remove_all(dir.file("out"));
  EXPECT_FALSE(recorder->finish(error));
  EXPECT_TRUE(error.starts_with("VELMORA_RECORD: cannot write '" + dir.file("out/run.gif") + "': ")) << error;
  // Finish must not create the folder again in order to save the recording.
  EXPECT_FALSE(exists(dir.file("out")));
}

TEST(Abandon, RemovesTheGifBeingWrittenAndWritesNothing) {
  TempDir dir;
  write_text(dir.file("run.gif"), "earlier");
  std::string error;
  auto recorder = Recorder::open(dir.file("run.gif"), error);
  ASSERT_NE(recorder, nullptr) << error;
  ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
  // Makes sure that there is something to remove; otherwise the listing after abandon would prove
  // nothing.
  ASSERT_TRUE(exists(temp_path_of(dir, "run.gif")));
  recorder->abandon();
  // The recorder is still alive here, so abandon itself must remove both the temporary file and
  // the lock.
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"run.gif"});
  EXPECT_EQ(file_text(dir.file("run.gif")), "earlier");
}

TEST(Abandon, LastFramePngWritesNothing) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(dir.file("last.png"), error);
  ASSERT_NE(recorder, nullptr) << error;
  ASSERT_TRUE(recorder->frame(picture.frame(), 0, error)) << error;
  recorder->abandon();
  // Destroying the recorder afterwards must not write the frame it was given, nor leave the lock
  // behind.
  recorder.reset();
  EXPECT_TRUE(folder_names(dir.path()).empty());
}

}  // namespace
}  // namespace velmora::record
