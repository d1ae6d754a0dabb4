// The recording faults as users met them, on the real programs: a failed
// recording ends with its own status whatever became of stderr; a closed
// terminal or a quit key ends a run with its recording whole; a killed run's
// leftovers go with the next run; two runs never mix their frames; names
// the file system can take are recorded and others refused leaving nothing.
#include <gif_lib.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>

#include "program_run.h"
#include "velmora/test_support/png_image.h"
#include "velmora/test_support/wait.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/test_user.h"

extern char** environ;

namespace velmora::faults {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int recording_failed = 74;
constexpr const char* cannot_mount = "cannot mount a tmpfs here (needs root)";

// A tmpfs of its own with the given options, gone again at the end.
class Tmpfs {
 public:
  Tmpfs(const fs::path& at, const char* options) : at_(at) {
    fs::create_directory(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options) == 0;
  }
  ~Tmpfs() {
    if (mounted_) ::umount(at_.c_str());
  }
  bool mounted() const { return mounted_; }
  // Leaves no block free.
  void fill_up() const {
    std::FILE* file = std::fopen((at_ / "filler").c_str(), "wb");
    const std::string block(1024, 'x');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
    }
    std::fclose(file);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// The number of images of a whole, decodable GIF; -1 when it is not one.
int gif_images(const fs::path& file) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (gif == nullptr) return -1;
  const bool read = DGifSlurp(gif) == GIF_OK;
  const int images = read ? gif->ImageCount : -1;
  DGifCloseFile(gif, &error);
  return images;
}

// True once a temporary file of the recording holds more than bytes.
std::function<bool()> temporary_grown(const fs::path& folder, const std::string& target, std::uintmax_t bytes) {
  return [=] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("." + target + ".tmp-") && fs::file_size(entry.path(), error) > bytes && !error) return true;
    }
    return false;
  };
}

// The program with stderr closed, through a shell that closes it.
test_support::ProcessResult run_without_stderr(const char* program, const Settings& settings) {
  test_support::ProcessOptions options;
  options.args = {"-c", "exec 2>&-; exec \"$0\"", test_support::program_path(program)};
  test_support::ProcessOptions headless = test_support::headless_options(settings);
  options.env = headless.env;
  options.timeout = headless.timeout;
  return test_support::run_process("/bin/sh", options);
}

struct FailedRecording {
  const char* name;
  const char* record;
  const char* disk;  // the tmpfs' options
  bool filled;       // filled up before the run
};
void PrintTo(const FailedRecording& f, std::ostream* out) { *out << f.name; }

const FailedRecording failed_recordings[] = {
    {"animation_on_a_full_disk", "small/a.gif", "size=16k", false},
    {"last_frame_on_a_full_disk", "small/last.png", "size=64k", true},
    // Frames stop when the disk runs out of files.
    {"every_frame_out_of_inodes", "small/%04d.png", "size=1m,nr_inodes=8", false},
};

class FailedRecordingStatus : public ::testing::TestWithParam<FailedRecording> {};

TEST_P(FailedRecordingStatus, IsItsOwnAfterTheEndSequenceWithOrWithoutStderr) {
  const FailedRecording& c = GetParam();
  for (const bool with_stderr : {true, false}) {
    test_support::TempDir dir;
    const Tmpfs disk(dir.path() / "small", c.disk);
    if (!disk.mounted()) GTEST_SKIP() << cannot_mount;
    if (c.filled) disk.fill_up();
    const Settings settings = {{"VELMORA_RECORD", dir.file(c.record)}, {"VELMORA_FRAMES", "40"}};
    const auto r = with_stderr ? run_program("globe", settings) : run_without_stderr("globe", settings);
    EXPECT_EQ(r.exit_status, recording_failed) << c.name << (with_stderr ? "" : " without stderr");
    if (with_stderr) {
      EXPECT_TRUE(r.err.starts_with("velmora: VELMORA_RECORD: cannot write '" + dir.file("small/"))) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    for (const auto& name : names_in(dir.path() / "small")) {
      EXPECT_NE(name[0], '.') << "left behind: " << name;
      EXPECT_NE(name, "a.gif");
      EXPECT_NE(name, "last.png");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailedRecordingStatus, ::testing::ValuesIn(failed_recordings),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FailedRecordingStatus, AProgramsOwnFailureKeepsItsStatus) {
  // No graphics adapter: rockfield ends with 1 before the title, and the
  // recording of nothing is no failure of its own.
  test_support::TempDir dir;
  const auto r = run_program("rockfield", {{"VELMORA_RECORD", dir.file("run.gif")}, {"VELMORA_ADAPTER", "none"}});
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{});
}

struct Hangup {
  const char* name;
  int signal;
};
void PrintTo(const Hangup& h, std::ostream* out) { *out << h.name; }

class EndingSignal : public ::testing::TestWithParam<std::tuple<const char*, Hangup>> {};

TEST_P(EndingSignal, EndsTheRunWithTheAnimationWholeAndNothingElseLeft) {
  const auto& [program, ending] = GetParam();
  if (!built(program)) GTEST_SKIP() << program << " is not built";
  test_support::TempDir dir;
  // Once frames of the animation have reached its temporary file.
  const auto r = run_program(program, {{"VELMORA_RECORD", dir.file("hup.gif")}, {"VELMORA_FRAMES", "1000000"}},
                             {{.signal = ending.signal,
                               .when_caught = true,
                               .when = temporary_grown(dir.path(), "hup.gif", 4096),
                               .event = "frames in the GIF's temporary file"}});
  EXPECT_EQ(r.signals_sent, 1) << r.never_came << " never came";
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_GT(gif_images(dir.path() / "hup.gif"), 1);
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"hup.gif"});
}

const Hangup hangups[] = {{"hangup", SIGHUP}, {"quit", SIGQUIT}};
const char* const programs[] = {"rockfield", "lattice", "tumble", "globe"};

INSTANTIATE_TEST_SUITE_P(Programs, EndingSignal,
                         ::testing::Combine(::testing::ValuesIn(programs), ::testing::ValuesIn(hangups)),
                         [](const auto& param_info) {
                           return std::string(std::get<0>(param_info.param)) + "_" +
                                  std::get<1>(param_info.param).name;
                         });

// The program in a terminal of a private tmux server; closing the session
// hangs the terminal up, as closing a terminal window does.
TEST(ClosedTerminal, EndsTheRunWithItsAnimationWhole) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  test_support::TempDir dir;
  const std::string socket = "velmora-hup-" + std::to_string(::getpid());
  const std::string gif = dir.file("hup.gif");
  const std::string command = "tmux -L " + socket + " new-session -d -x 80 -y 24 'env VELMORA_VIDEO=headless " +
                              "VELMORA_FPS=60 VELMORA_RECORD=" + gif + " " + test_support::program_path("globe") +
                              "; sleep 1000'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const bool recording = test_support::wait_for(temporary_grown(dir.path(), "hup.gif", 4096));
  std::system(("tmux -L " + socket + " kill-server 2>/dev/null").c_str());
  ASSERT_TRUE(recording) << "frames never reached the GIF's temporary file";
  // The run ends on its own time: until the GIF is in place and nothing else is left.
  EXPECT_TRUE(test_support::wait_for([&] { return names_in(dir.path()) == std::set<std::string>{"hup.gif"}; }))
      << "left: " << ::testing::PrintToString(names_in(dir.path()));
  EXPECT_GT(gif_images(gif), 1);
}

TEST(KilledRun, LeavesItsTemporaryWhichTheNextRunRemoves) {
  test_support::TempDir dir;
  const std::string record = dir.file("run.gif");
  const auto killed = run_program("globe", {{"VELMORA_RECORD", record}, {"VELMORA_FRAMES", "1000000"}},
                                  {{.signal = SIGKILL,
                                    .when = temporary_grown(dir.path(), "run.gif", 4096),
                                    .event = "frames in the GIF's temporary file"}});
  ASSERT_EQ(killed.term_signal, SIGKILL) << killed.never_came << " never came";
  std::set<std::string> left = names_in(dir.path());
  ASSERT_EQ(left.count(".run.gif.lock"), 1u);
  left.erase(".run.gif.lock");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left.begin()->starts_with(".run.gif.tmp-")) << *left.begin();

  const auto next = run_program("globe", {{"VELMORA_RECORD", record}, {"VELMORA_FRAMES", "5"}});
  EXPECT_EQ(next.exit_status, 0);
  EXPECT_EQ(next.err, "");
  EXPECT_GT(gif_images(record), 1);
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"run.gif"});
}

// A program started on its own, to be ended by the test.
class RunningProgram {
 public:
  RunningProgram(const char* program, const Settings& settings) {
    std::vector<std::string> env = {"VELMORA_VIDEO=headless", "VELMORA_FPS=60"};
    for (const auto& [name, value] : settings) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e)
      if (std::string_view(*e).rfind("VELMORA_", 0) != 0) envp.push_back(*e);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string path = test_support::program_path(program);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    started_ = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~RunningProgram() { end(SIGKILL); }
  bool started() const { return started_; }
  // Sends the signal and waits for the end; the exit status, or -1.
  int end(int signal) {
    if (!started_) return -1;
    started_ = false;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  bool started_ = false;
};

// Waits for the first run's lock to be held, by trying it as the program does.
bool lock_is_held(const fs::path& lock) {
  return test_support::wait_for([&] {
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
  });
}

TEST(TwoRecorders, TheSecondIntoTheSameTargetIsRefusedAndTheFirstGoesOn) {
  test_support::TempDir dir;
  const std::string record = dir.file("frames/%05d.png");
  RunningProgram first("lattice", {{"VELMORA_RECORD", record}});
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(lock_is_held(dir.path() / "frames/.%d.png.lock"));
  const auto second = run_program("globe", {{"VELMORA_RECORD", record}, {"VELMORA_FRAMES", "5"}});
  EXPECT_EQ(second.exit_status, 2);
  EXPECT_EQ(second.err, "velmora: VELMORA_RECORD='" + record +
                            "': another run is recording into it; accepted: one run recording into a file or "
                            "numbered name at a time\n");
  EXPECT_EQ(first.end(SIGINT), 0);
  // Only the first run's frames, numbered from 0 without a gap.
  const auto names = names_in(dir.path() / "frames");
  ASSERT_FALSE(names.empty());
  long expected = 0;
  for (const auto& name : names) {
    char number[24];  // room for any long, so nothing is cut
    std::snprintf(number, sizeof number, "%05ld", expected++);
    EXPECT_EQ(name, std::string(number) + ".png");
  }
}

// The numbers of two spellings give the same files: the second run is
// refused rather than replace the first one's frames.
TEST(TwoRecorders, OfTheSameFramesSpelledAnotherWayTheSecondIsRefused) {
  for (const char* second_name : {"frames/%1d.png", "frames/%01d.png"}) {
    test_support::TempDir dir;
    RunningProgram first("lattice", {{"VELMORA_RECORD", dir.file("frames/%d.png")}});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(lock_is_held(dir.path() / "frames/.%d.png.lock"));
    const std::string second_record = dir.file(second_name);
    const auto second = run_program("globe", {{"VELMORA_RECORD", second_record}, {"VELMORA_FRAMES", "5"}});
    EXPECT_EQ(second.exit_status, 2) << second_name;
    EXPECT_EQ(second.err, "velmora: VELMORA_RECORD='" + second_record +
                              "': another run is recording into it; accepted: one run recording into a file or "
                              "numbered name at a time\n");
    EXPECT_EQ(first.end(SIGINT), 0);
  }
}

// The lock of a run of another user in a shared folder: the refusal names
// the lock and its holder, not the folder, which is fine.
TEST(TwoRecorders, ALockOfAnotherUserIsNamedWithItsHolder) {
  std::string why_not;
  const auto user = test_support::test_user(why_not);
  if (!user) GTEST_SKIP() << why_not;
  test_support::TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const fs::path shared = dir.path() / "shared";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  const std::string accepted = "; accepted: one run recording into a file or numbered name at a time\n";

  RunningProgram holder("lattice", {{"VELMORA_RECORD", (shared / "held.gif").string()}});
  ASSERT_TRUE(holder.started());
  ASSERT_TRUE(lock_is_held(shared / ".held.gif.lock"));
  // One an older run made that the user may not even open.
  write_file(shared / ".private.gif.lock", "");
  ::chmod((shared / ".private.gif.lock").c_str(), 0600);

  const struct {
    const char* target;
    std::string told;
  } cases[] = {
      {"held.gif", "another run is recording into it: user 'root' holds its lock '" +
                       (shared / ".held.gif.lock").string() + "'"},
      {"private.gif",
       "its lock '" + (shared / ".private.gif.lock").string() + "' belongs to user 'root' and cannot be opened"},
  };
  for (const auto& c : cases) {
    const std::string record = (shared / c.target).string();
    test_support::ProcessOptions options =
        test_support::headless_options({{"VELMORA_RECORD", record}, {"VELMORA_FRAMES", "5"}});
    std::vector<std::string> line = user->command({test_support::program_path("globe")});
    options.args.assign(line.begin() + 1, line.end());
    const auto r = test_support::run_process(line.front(), options);
    EXPECT_EQ(r.exit_status, 2) << c.target;
    EXPECT_EQ(r.err, "velmora: VELMORA_RECORD='" + record + "': " + c.told + accepted);
  }
  EXPECT_EQ(holder.end(SIGINT), 0);
  EXPECT_EQ(names_in(shared), (std::set<std::string>{".private.gif.lock", "held.gif"}));
}

TEST(NumberedRecording, IntoAFolderWithAnOlderRunIsRefusedAndTheOldFramesStay) {
  test_support::TempDir dir;
  fs::create_directory(dir.path() / "frames");
  for (const char* name : {"00000.png", "00101.png", "00501.png", "notes.txt"}) write_file(dir.path() / "frames" / name, "old");
  const std::string record = dir.file("frames/%05d.png");
  const auto r = run_program("globe", {{"VELMORA_RECORD", record}, {"VELMORA_FRAMES", "5"}});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err, "velmora: VELMORA_RECORD='" + record + "': 3 files of it already exist in '" + dir.file("frames") +
                       "'; accepted: a numbered name none of whose files exist yet (move or remove the old ones "
                       "first)\n");
  EXPECT_EQ(names_in(dir.path() / "frames"),
            (std::set<std::string>{"00000.png", "00101.png", "00501.png", "notes.txt"}));
  EXPECT_EQ(contents_of(dir.path() / "frames/00000.png"), "old");
}

TEST(Replacing, AnEarlierRecordingKeepsItsPermissions) {
  test_support::TempDir dir;
  write_file(dir.path() / "last.png", "an earlier recording");
  ::chmod(dir.file("last.png").c_str(), 0600);
  const auto r = run_program("globe", {{"VELMORA_RECORD", dir.file("last.png")}, {"VELMORA_FRAMES", "3"}});
  EXPECT_EQ(r.exit_status, 0);
  struct stat st{};
  ASSERT_EQ(::stat(dir.file("last.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(test_support::read_png(dir.file("last.png")));
}

TEST(LongNames, ALegalNameOf250CharactersIsRecorded) {
  for (const char* kind : {".png", ".gif"}) {
    test_support::TempDir dir;
    const std::string name = std::string(250 - 4, 'r') + kind;
    const auto r = run_program("globe", {{"VELMORA_RECORD", dir.file(name)}, {"VELMORA_FRAMES", "3"}});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{name});
  }
}

TEST(LongNames, ANameTooLongIsRefusedAndLeavesNoFolder) {
  test_support::TempDir dir;
  std::string record = dir.file("");
  while (record.size() < 5000) record += "deep/";
  record += "x.png";
  const auto r = run_program("globe", {{"VELMORA_RECORD", record}});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err, "velmora: VELMORA_RECORD='" + record + "': the name is " + std::to_string(record.size()) +
                       " bytes long; accepted: names of files and folders of up to 255 bytes, 4000 in all\n");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{});
}

}  // namespace
}  // namespace velmora::faults
