// What the process is started with, as a shell or a user may leave it: a
// limit on the size of files, standard streams closed. None of it ends a
// run in the middle or sends its output into the run's own files.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "program_run.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::faults {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int recording_failed = 74;

// The program through sh running script first; "$0" is the program.
test_support::ProcessResult run_through_shell(const std::string& script, const char* program,
                                              const Settings& settings,
                                              std::vector<test_support::SignalStep> signals = {}) {
  test_support::ProcessOptions options = test_support::headless_options(settings);
  options.args = {"-c", script + "; exec \"$0\"", test_support::program_path(program)};
  options.signals = std::move(signals);
  return test_support::run_process("/bin/sh", options);
}

struct SizeLimit {
  const char* name;
  const char* record;      // in the test's folder
  const char* blocks;      // ulimit -f: of 1024 bytes
  const char* told;        // the failure names a file starting so
  const char* folder;      // where the run writes
};
void PrintTo(const SizeLimit& c, std::ostream* out) { *out << c.name; }

const SizeLimit size_limits[] = {
    {"animation", "big.gif", "50", "big.gif'", ""},
    // Frames written before the limit stay, being whole.
    {"every_frame", "frames/%04d.png", "1", "frames/0", "frames"},
};

class FileSizeLimit : public ::testing::TestWithParam<SizeLimit> {};

// The write past the limit fails as a full disk does, instead of SIGXFSZ
// ending the process with its files left behind.
TEST_P(FileSizeLimit, FailsTheRecordingNotTheRunAndLeavesNothing) {
  const SizeLimit& c = GetParam();
  test_support::TempDir dir;
  const auto r = run_through_shell(std::string("ulimit -f ") + c.blocks, "globe",
                                   {{"VELMORA_RECORD", dir.file(c.record)}, {"VELMORA_FRAMES", "1000000"}},
                                   {{SIGINT, 0ms, "velmora: "}});
  EXPECT_EQ(r.signals_sent, 1) << r.never_came << " never came";
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_EQ(r.exit_status, recording_failed);
  EXPECT_TRUE(r.err.starts_with("velmora: VELMORA_RECORD: cannot write '" + dir.file(c.told))) << r.err;
  EXPECT_TRUE(r.err.ends_with("': File too large\n")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  for (const auto& name : names_in(dir.path() / c.folder)) {
    EXPECT_NE(name[0], '.') << "left behind: " << name;
    EXPECT_NE(name, "big.gif");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileSizeLimit, ::testing::ValuesIn(size_limits),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The descriptors a process holds, as /proc shows where each leads.
std::string target_of(pid_t pid, int fd) {
  std::error_code error;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error).string();
}

// The process that holds file open, or 0.
pid_t holder_of(const fs::path& file) {
  std::error_code error;
  for (const auto& process : fs::directory_iterator("/proc", error)) {
    const std::string name = process.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code fd_error;
    for (const auto& fd : fs::directory_iterator(process.path() / "fd", fd_error)) {
      std::error_code link_error;
      if (fs::read_symlink(fd.path(), link_error) == file) return static_cast<pid_t>(std::stol(name));
    }
  }
  return 0;
}

// Closed standard streams are taken by /dev/null before the run opens
// anything, so the recording's folder, lock and file get numbers of their
// own and nothing meant for stderr lands in them.
TEST(ClosedStandardStreams, AreOpenedOnDevNullBeforeTheRecordingOpensItsFiles) {
  test_support::TempDir dir;
  const fs::path lock = dir.path() / ".run.gif.lock";
  std::vector<std::string> streams;
  const auto r = run_through_shell("exec 0<&- 1>&- 2>&-", "globe", {{"VELMORA_RECORD", dir.file("run.gif")}},
                                   {{.signal = SIGINT,
                                     .when_caught = true,
                                     .when =
                                         [&] {
                                           const pid_t pid = holder_of(lock);
                                           if (pid == 0) return false;
                                           for (int fd = 0; fd <= 2; ++fd) streams.push_back(target_of(pid, fd));
                                           return true;
                                         },
                                     .event = "the run's lock held"}});
  EXPECT_EQ(r.signals_sent, 1) << r.never_came << " never came";
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(streams, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"run.gif"});
  EXPECT_TRUE(contents_of(dir.path() / "run.gif").ends_with(";"));
}

}  // namespace
}  // namespace velmora::faults
