// A recording that cannot be written: refused before the run when the place
// is wrong, and told on the standard error stream when the disk fills or the
// folder goes away during the run. The program still ends through its end
// sequence, with the status of a failed recording; nothing is left
// half-written under the requested name, and an earlier file of that name is
// untouched.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "program_run.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::faults {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string place_refused = "; accepted: a file in a folder that can be created and written";
const std::string earlier = "an earlier recording";
constexpr int recording_failed = 74;

// A tmpfs of its own, so that it can be filled up or be read-only.
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, unsigned long flags) : at_(at) {
    fs::create_directory(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", flags, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(at_.c_str());
  }
  bool mounted() const { return mounted_; }
  // Writes a file until the disk is full.
  void fill_up() const {
    std::FILE* file = std::fopen((at_ / "filler").c_str(), "wb");
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
    }
    std::fclose(file);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

constexpr const char* cannot_mount = "cannot mount a tmpfs here (needs root)";

TEST(RecordingPlace, AFolderIsRefusedBeforeTheRun) {
  test_support::TempDir dir;
  fs::create_directory(dir.path() / "run.gif");
  const std::string record = dir.file("run.gif");
  const auto r = run_program("globe", {{"VELMORA_RECORD", record}});
  EXPECT_EQ(r.exit_status, 2);
#ifdef VELMORA_TEST_MP4_BUILT
  EXPECT_EQ(r.err, "velmora: VELMORA_RECORD='" + record + "': '" + record +
                       "' is a folder; accepted: FILE.png (the last frame), FILE.gif (an animation), FILE.mp4 "
                       "(a video) or a numbered name such as frames/%04d.png (every frame, from 0)\n");
#else
  EXPECT_EQ(r.err, "velmora: VELMORA_RECORD='" + record + "': '" + record +
                       "' is a folder; accepted: FILE.png (the last frame), FILE.gif (an animation) or a "
                       "numbered name such as frames/%04d.png (every frame, from 0)\n");
#endif
  EXPECT_TRUE(fs::is_empty(dir.path() / "run.gif"));
}

TEST(RecordingPlace, APathThroughAFileIsRefusedBeforeTheRun) {
  test_support::TempDir dir;
  write_file(dir.path() / "notes", earlier);
  const std::string record = dir.file("notes/last.png");
  const auto r = run_program("globe", {{"VELMORA_RECORD", record}});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err, "velmora: VELMORA_RECORD='" + record + "': cannot create folder '" + dir.file("notes") +
                       "': Not a directory" + place_refused + "\n");
  EXPECT_EQ(contents_of(dir.path() / "notes"), earlier);
}

TEST(RecordingPlace, AReadOnlyFolderIsRefusedBeforeTheRun) {
  test_support::TempDir dir;
  const SmallDisk disk(dir.path() / "disk", MS_RDONLY);
  if (!disk.mounted()) GTEST_SKIP() << cannot_mount;
  const std::string record = dir.file("disk/last.png");
  const auto r = run_program("globe", {{"VELMORA_RECORD", record}});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err, "velmora: VELMORA_RECORD='" + record + "': cannot write in folder '" + dir.file("disk") +
                       "': Read-only file system" + place_refused + "\n");
}

struct Recording {
  const char* name;
  const char* record;      // the name given, within the disk
  const char* first_file;  // the file a full disk refuses first
  const char* earlier;     // a file there before, which stays as it was
};
void PrintTo(const Recording& r, std::ostream* out) { *out << r.name; }

const Recording recordings[] = {
    {"last_frame", "last.png", "last.png", "last.png"},
    {"animation", "run.gif", "run.gif", "run.gif"},
    // A numbered name is refused when files of it are there already.
    {"every_frame", "%04d.png", "0000.png", "notes.png"},
};

class FullDisk : public ::testing::TestWithParam<Recording> {};

TEST_P(FullDisk, IsToldOnceAndLeavesTheEarlierFile) {
  const Recording& c = GetParam();
  test_support::TempDir dir;
  const SmallDisk disk(dir.path() / "disk", 0);
  if (!disk.mounted()) GTEST_SKIP() << cannot_mount;
  write_file(dir.path() / "disk" / c.earlier, earlier);
  disk.fill_up();
  const auto r = run_program("globe", {{"VELMORA_RECORD", dir.file(std::string("disk/") + c.record)},
                                       {"VELMORA_FRAMES", "50"}});
  EXPECT_EQ(r.exit_status, recording_failed);
  EXPECT_EQ(r.err, "velmora: VELMORA_RECORD: cannot write '" + dir.file(std::string("disk/") + c.first_file) +
                       "': No space left on device\n");
  EXPECT_EQ(contents_of(dir.path() / "disk" / c.earlier), earlier);
  EXPECT_EQ(names_in(dir.path() / "disk"), (std::set<std::string>{c.earlier, "filler"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullDisk, ::testing::ValuesIn(recordings),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A failure told to a stderr whose reader is gone: the write fails (no
// SIGPIPE ends the run) and the status is still that of the recording.
TEST(FullDisk, WithStderrAPipeNoOneReadsTheRunStillEndsAsAFailedRecording) {
  test_support::TempDir dir;
  const SmallDisk disk(dir.path() / "disk", 0);
  if (!disk.mounted()) GTEST_SKIP() << cannot_mount;
  disk.fill_up();
  int no_reader[2];
  ASSERT_EQ(::pipe(no_reader), 0);
  ::close(no_reader[0]);
  test_support::ProcessOptions options = test_support::headless_options(
      {{"VELMORA_RECORD", dir.file("disk/run.gif")}, {"VELMORA_FRAMES", "20"}});
  options.args = {"-c", "exec 2>&" + std::to_string(no_reader[1]) + "; exec \"$0\"",
                  test_support::program_path("globe")};
  const auto r = test_support::run_process("/bin/sh", options);
  ::close(no_reader[1]);
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_EQ(r.exit_status, recording_failed);
  EXPECT_EQ(names_in(dir.path() / "disk"), std::set<std::string>{"filler"});
}

// A name may hold any byte; the line telling of it holds none that acts on
// the terminal or breaks the line.
TEST(FullDisk, ANameWithControlBytesIsToldEscapedOnOneLine) {
  const struct {
    std::string record;
    std::string told;
  } cases[] = {
      {"disk/\x1b]0;pwned\x07%d.png", "disk/\\x1b]0;pwned\\x070.png"},
      {"disk/\n.gif", "disk/\\n.gif"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    test_support::TempDir dir;
    const SmallDisk disk(dir.path() / "disk", 0);
    if (!disk.mounted()) GTEST_SKIP() << cannot_mount;
    disk.fill_up();
    const auto r = run_program("globe", {{"VELMORA_RECORD", dir.file(c.record)}, {"VELMORA_FRAMES", "20"}});
    EXPECT_EQ(r.exit_status, recording_failed);
    EXPECT_EQ(r.err, "velmora: VELMORA_RECORD: cannot write '" + dir.file(c.told) + "': No space left on device\n");
  }
}

TEST(FullDisk, FillingUpDuringTheAnimationIsToldAndTheRunEndsCleanly) {
  test_support::TempDir dir;
  const SmallDisk disk(dir.path() / "disk", 0);
  if (!disk.mounted()) GTEST_SKIP() << cannot_mount;
  write_file(dir.path() / "disk/run.gif", earlier);
  const std::string record = dir.file("disk/run.gif");
  // The interrupt comes once the failure has been told: the run goes on after it.
  const auto r = run_program("globe", {{"VELMORA_RECORD", record}, {"VELMORA_FRAMES", "200000"}},
                             {{SIGINT, 0ms, "velmora: "}});
  EXPECT_EQ(r.signals_sent, 1) << r.never_came << " never came";
  EXPECT_EQ(r.exit_status, recording_failed);
  EXPECT_EQ(r.err, "velmora: VELMORA_RECORD: cannot write '" + record + "': No space left on device\n");
  EXPECT_EQ(contents_of(record), earlier);
  EXPECT_EQ(names_in(dir.path() / "disk"), std::set<std::string>{"run.gif"});
}

// Removes the folder as soon as the recording has put something in it (a
// frame, or the animation's temporary file; not the lock the run holds from
// the start), and looks no longer once destroyed: the run's own timeout
// guards the wait.
bool holds_recording(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (!entry.path().filename().string().ends_with(".lock")) return true;
  return false;
}

// Or moves it, with the folder above it, to moved_to.
class FolderRemover {
 public:
  explicit FolderRemover(fs::path folder, fs::path moved_from = {}, fs::path moved_to = {})
      : thread_([this, folder, moved_from, moved_to] {
          while (!stop_ && !removed_) {
            std::error_code error;
            if (holds_recording(folder)) {
              if (!moved_to.empty()) {
                fs::rename(moved_from, moved_to, error);
              } else {
                // New frames may land while it goes; remove until it stays gone.
                while (fs::exists(folder)) fs::remove_all(folder, error);
              }
              removed_ = true;
            }
            std::this_thread::sleep_for(1ms);
          }
        }) {}
  ~FolderRemover() {
    stop_ = true;
    thread_.join();
  }
  bool removed() const { return removed_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> removed_{false};
  std::thread thread_;
};

constexpr const char* never_written = "the recording never put a file in the folder";

TEST(FolderRemoved, DuringEveryFrameRecordingIsToldAndTheRunEndsCleanly) {
  test_support::TempDir dir;
  fs::create_directory(dir.path() / "frames");
  test_support::ProcessResult r;
  {
    FolderRemover remover(dir.path() / "frames");
    r = run_program("globe", {{"VELMORA_RECORD", dir.file("frames/%04d.png")}, {"VELMORA_FRAMES", "200000"}},
                    {{SIGINT, 0ms, "velmora: "}});
    EXPECT_TRUE(remover.removed()) << never_written;
  }
  EXPECT_EQ(r.signals_sent, 1) << r.never_came << " never came";
  EXPECT_EQ(r.exit_status, recording_failed);
  const std::string told = "velmora: VELMORA_RECORD: cannot write '" + dir.file("frames/");
  EXPECT_EQ(r.err.rfind(told, 0), 0u) << r.err;
  EXPECT_TRUE(r.err.ends_with(".png': No such file or directory\n")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() / "frames"));
}

TEST(FolderRemoved, DuringAnAnimationIsToldAtTheEndAndNothingIsLeft) {
  test_support::TempDir dir;
  fs::create_directory(dir.path() / "out");
  const std::string record = dir.file("out/run.gif");
  test_support::ProcessResult r;
  {
    FolderRemover remover(dir.path() / "out");
    // The interrupt once the folder has gone: the animation is being written.
    r = run_program("globe", {{"VELMORA_RECORD", record}},
                    {{.signal = SIGINT,
                      .when_caught = true,
                      .when = [&remover] { return remover.removed(); },
                      .event = "the folder removed"}});
    EXPECT_TRUE(remover.removed()) << never_written;
  }
  EXPECT_EQ(r.signals_sent, 1) << r.never_came << " never came";
  EXPECT_EQ(r.exit_status, recording_failed);
  EXPECT_EQ(r.err, "velmora: VELMORA_RECORD: cannot write '" + record + "': No such file or directory\n");
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

// The run cleans up in the folder it opened, wherever that has gone, and
// writes no frame into it once it is no longer where it was named.
TEST(FolderMoved, DuringEveryFrameRecordingIsToldAndNothingOfTheRunIsLeftInIt) {
  test_support::TempDir dir;
  fs::create_directories(dir.path() / "gone/sub");
  test_support::ProcessResult r;
  {
    FolderRemover mover(dir.path() / "gone/sub", dir.path() / "gone", dir.path() / "moved");
    r = run_program("globe", {{"VELMORA_RECORD", dir.file("gone/sub/%05d.png")}, {"VELMORA_FRAMES", "200000"}},
                    {{SIGINT, 0ms, "velmora: "}});
    EXPECT_TRUE(mover.removed()) << never_written;
  }
  EXPECT_EQ(r.signals_sent, 1) << r.never_came << " never came";
  EXPECT_EQ(r.exit_status, recording_failed);
  EXPECT_TRUE(r.err.starts_with("velmora: VELMORA_RECORD: cannot write '" + dir.file("gone/sub/"))) << r.err;
  EXPECT_TRUE(r.err.ends_with(".png': No such file or directory\n")) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() / "gone"));
  for (const auto& name : names_in(dir.path() / "moved/sub")) {
    EXPECT_NE(name[0], '.') << "left behind: " << name;
    EXPECT_TRUE(name.ends_with(".png")) << name;
  }
}

}  // namespace
}  // namespace velmora::faults
