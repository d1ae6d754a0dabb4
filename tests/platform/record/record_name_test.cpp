// What VELMORA_RECORD accepts, and the one-line reason for what it refuses.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "picture_files.h"
#include "velmora/record/recorder.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/test_user.h"

namespace velmora::record {
namespace {

using testing::folder_names;
using testing::write_text;
using test_support::TempDir;

// Both strings may contain the "@", since some messages quote a path inside the test's folder.
struct RefusedCase {
  std::string value;   // "@" stands for the test's folder
  std::string reason;  // part of the message
};

std::string in(const TempDir& dir, const std::string& value) {
  std::string result = value;
  // Only the first "@" is replaced, and a text without one, such as the /proc path, comes back
  // unchanged.
  if (auto at = result.find('@'); at != std::string::npos) result.replace(at, 1, dir.path().string());
  return result;
}

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << "'" << c.value << "'"; }

class RefusedValue : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedValue, NamesTheSettingTheValueAndWhatIsAccepted) {
  TempDir dir;
  // These three entries are what the cases run into: a folder used as a file, a file used as a
  // folder, and a link that leads to a device instead of a regular file.
  std::filesystem::create_directory(dir.file("folder"));
  write_text(dir.file("file.txt"), "text");
  std::filesystem::create_symlink("/dev/null", dir.file("null.png"));
  std::string value = in(dir, GetParam().value);

  std::string error;
  EXPECT_EQ(Recorder::open(value, error), nullptr);
  // Only the first 20 characters are compared because the message may show the rest differently,
  // as with control characters written as escapes. For the empty value this leaves just the
  // setting's name and the opening quote.
  EXPECT_TRUE(error.starts_with("VELMORA_RECORD='" + value.substr(0, 20))) << error;
  EXPECT_NE(error.find(in(dir, GetParam().reason)), std::string::npos) << error;
  EXPECT_NE(error.find("; accepted: "), std::string::npos) << error;
  // The message must stay a single line even when the value itself has a line break in it.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // The folder must look as it did before the call: a refused value leaves no lock and no "new"
  // folder, even where the path would have needed one.
  EXPECT_EQ(folder_names(dir.path()), (std::vector<std::string>{"file.txt", "folder", "null.png"}));
}

// Lengths are those of the name that would be made, not of the pattern: 244 letters and "%08d.png"
// are 252 characters as typed, but the frame number takes 8 digits, so the file's name is 244 + 8
// + 4 = 256 bytes. A trailing slash means a folder even if nothing of that name exists.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValue,
    ::testing::Values(
        RefusedCase{"", "no file named"},
        RefusedCase{"@/folder", "is a folder"},
        RefusedCase{"@/folder/", "is a folder"},
        RefusedCase{"@/new/", "is a folder"},
        RefusedCase{"@/..", "is a folder"},
        RefusedCase{"@/file.txt/x.png", "cannot create folder '@/file.txt': Not a directory"},
        RefusedCase{"@/file.txt/deeper/x.gif", "cannot create folder '@/file.txt': Not a directory"},
        RefusedCase{"/proc/velmora-test.png", "cannot write in folder '/proc'"},
        RefusedCase{"@/null.png", "is not a regular file"},
        RefusedCase{"@/x.jpg", "unknown kind of file"},
        RefusedCase{"@/x", "unknown kind of file"},
        RefusedCase{"@/x.png.bak", "unknown kind of file"},
        RefusedCase{"@/f%s.png", "'%s' is not a frame number"},
        RefusedCase{"@/f%-4d.png", "'%-' is not a frame number"},
        RefusedCase{"@/f%x.png", "'%x' is not a frame number"},
        RefusedCase{"@/f%ld.png", "'%l' is not a frame number"},
        RefusedCase{"@/f%123d.png", "is not a frame number"},
        RefusedCase{"@/f%%.png", "'%%' is not a frame number"},
        RefusedCase{"@/f%", "'%' is not a frame number"},
        RefusedCase{"@/%d-%d.png", "more than one '%'"},
        RefusedCase{"@/%d%%.png", "more than one '%'"},
        RefusedCase{"@/%04d.gif", "a numbered name must end in .png"},
        RefusedCase{"@/%04d", "a numbered name must end in .png"},
        RefusedCase{"@/run%d/frame.png", "the frame number must be in the file name"},
        // Too long for the file system: refused before any folder is made.
        RefusedCase{"@/new/" + std::string(4000, 'a') + ".png", "the name is "},
        RefusedCase{"@/new/" + std::string(256, 'c') + "/x.png", "a folder's name in it is 256 bytes long"},
        RefusedCase{"@/new/" + std::string(252, 'd') + ".png", "the file's name is 256 bytes long"},
        RefusedCase{"@/new/" + std::string(244, 'e') + "%08d.png", "the file's name is 256 bytes long"},
        // What is shown of the value stays on one line and acts on no terminal.
        RefusedCase{"@/x\n\x1b[2J.jpg", "x\\n\\x1b[2J.jpg':"},
        RefusedCase{"@/x\n\x1b[2J.jpg", "unknown kind of file"}));

// What Recorder::open of value says, as the user (root writes in any
// folder): in a child process that becomes the user first.
std::string open_refusal_as(const test_support::TestUser& user, const std::string& value) {
  int told[2];
  if (::pipe(told) != 0) return "pipe failed";
  // Giving up root with setuid cannot be undone in the same process, and the other tests still
  // need their rights, so only a child does it.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(told[0]);
    // This text stands if one of the calls below fails, because open is then never reached;
    // otherwise open puts its refusal here.
    std::string error = "cannot become the user";
    // The order matters: once the user id is given up, the process may no longer change its groups
    // or group id. The supplementary groups are cleared so that none of root's can grant access to
    // the folder.
    if (::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0 &&
        Recorder::open(value, error) != nullptr)
      error = "opened";
    // The child reports through the pipe and leaves with _exit, so it runs neither the destructors
    // of the test's objects, such as the TempDir, nor the rest of the test program.
    const ssize_t written = ::write(told[1], error.data(), error.size());
    ::_exit(written == static_cast<ssize_t>(error.size()) ? 0 : 1);
  }
  ::close(told[1]);
  std::string error;
  char buffer[512];
  // The loop ends when read returns 0, which needs every writing end closed. That is why the
  // parent closes its own copy beforehand; otherwise it would wait for ever.
  for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;) error.append(buffer, static_cast<size_t>(n));
  ::close(told[0]);
  ::waitpid(child, nullptr, 0);
  return error;
}

TEST(RefusedValue, AFolderThatCannotBeWritten) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  // The folder around this one is opened to 0755 first, so that another user can reach it and the
  // refusal comes from the locked folder itself.
  std::filesystem::create_directory(dir.file("locked"));
  ::chmod(dir.file("locked").c_str(), 0555);
  std::string error;
  // Permission bits do not stop root, so under root the value is opened by an ordinary user in a
  // child process, and the test is skipped if there is no such user.
  if (::geteuid() == 0) {
    std::string why_not;
    const auto user = test_support::test_user(why_not);
    if (!user) GTEST_SKIP() << "root writes in any folder, and " << why_not;
    error = open_refusal_as(*user, dir.file("locked/x.png"));
  } else {
    EXPECT_EQ(Recorder::open(dir.file("locked/x.png"), error), nullptr);
  }
  EXPECT_EQ(error, "VELMORA_RECORD='" + dir.file("locked/x.png") + "': cannot write in folder '" +
                       dir.file("locked") +
                       "': Permission denied; accepted: a file in a folder that can be created and written");
  // A refused open must not have left a lock in the folder.
  EXPECT_EQ(folder_names(dir.file("locked")), std::vector<std::string>{});
  ::chmod(dir.file("locked").c_str(), 0700);
}

// Each case fills in either the folder or the lock, and the test picks its check by whether the
// folder is empty.
struct AcceptedCase {
  std::string value;
  std::string created_folder;  // "" when none needs creating
  std::string lock;            // the lock beside it, when no folder is created
};

void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << "'" << c.value << "'"; }

class AcceptedValue : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedValue, OpensAndLeavesNothingBehindButTheFolders) {
  TempDir dir;
  std::string error;
  auto recorder = Recorder::open(in(dir, GetParam().value), error);
  ASSERT_NE(recorder, nullptr) << error;
  EXPECT_TRUE(error.empty()) << error;
  // While the run lasts, only its lock is beside the target.
  const auto target = std::filesystem::path(in(dir, GetParam().value));
  // When folders are created, the lock lies inside the deepest one and the test's folder shows
  // only the first of them, so only the existence of the created folder is checked.
  if (GetParam().created_folder.empty()) {
    EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{GetParam().lock});
  } else {
    EXPECT_TRUE(std::filesystem::is_directory(in(dir, GetParam().created_folder)));
  }
  EXPECT_TRUE(recorder->finish(error)) << error;
  // No frame was given, so after finish the target's folder must exist but be empty: the lock
  // goes, the created folders stay.
  EXPECT_TRUE(folder_names(target.parent_path()).empty());
}

// The lock's name leaves out the width: f%04d, f%0d and f%12d all lock .f%d.png.lock, so patterns
// that differ only in padding meet at the same lock. Capitals in the ending are kept.
INSTANTIATE_TEST_SUITE_P(Values, AcceptedValue,
                         ::testing::Values(AcceptedCase{"@/last.png", "", ".last.png.lock"},
                                           AcceptedCase{"@/LAST.PNG", "", ".LAST.PNG.lock"},
                                           AcceptedCase{"@/run.gif", "", ".run.gif.lock"},
                                           AcceptedCase{"@/%d.png", "", ".%d.png.lock"},
                                           AcceptedCase{"@/f%04d.png", "", ".f%d.png.lock"},
                                           AcceptedCase{"@/f%0d.png", "", ".f%d.png.lock"},
                                           AcceptedCase{"@/f%12d.png", "", ".f%d.png.lock"},
                                           AcceptedCase{"@/a/b/c/last.png", "@/a/b/c", ""},
                                           AcceptedCase{"@/frames/%05d.png", "@/frames", ""},
                                           AcceptedCase{"@/x/./y//run.gif", "@/x/y", ""}));

TEST(AcceptedValue, ARelativeNameInTheCurrentFolder) {
  TempDir dir;
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::string error;
  auto recorder = Recorder::open("last.png", error);
  // The old folder is restored before anything is asserted, since a failed ASSERT returns at once
  // and would leave later tests running in the temporary folder.
  std::filesystem::current_path(previous);
  ASSERT_NE(recorder, nullptr) << error;
  EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{".last.png.lock"});
}

}  // namespace
}  // namespace velmora::record
