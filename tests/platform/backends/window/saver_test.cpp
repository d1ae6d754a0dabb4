// The programs as screen savers: drawn into a window someone else made (the
// settings dialog's small preview), and run by xscreensaver itself as an
// ordinary user, from activation to the end of the program.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include "velmora/test_support/png_image.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"
#include "foreign_window.h"
#include "x_display.h"

namespace velmora::window_test {
namespace {

using namespace std::chrono_literals;
using test_support::ProcessOptions;
using test_support::ProcessResult;
using test_support::RgbImage;
using test_support::RgbPixel;
using Env = std::vector<std::pair<std::string, std::string>>;

constexpr RgbPixel black{0, 0, 0};
constexpr RgbPixel white{255, 255, 255};

Env sanitizer_env() {
  Env env;
#if defined(__SANITIZE_ADDRESS__)
  env.push_back({"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"});
  env.push_back({"SDL_FRAMEBUFFER_ACCELERATION", "0"});
#endif
  return env;
}

// What window_probe draws (640 x 480), halved: the 2 x 2 page pixels under
// each window pixel. Its top left corner, where the colour columns are
// colour 0, holds only the white lines: the border (columns and rows 0),
// the lines at x = 5 and y = 7 + 30k. Halved, each stays one pixel wide;
// nothing else there is lit.
std::vector<std::string> halved_probe_problems(const RgbImage& window) {
  std::vector<std::string> problems;
  if (window.width != 320 || window.height != 240) return {"the window is not 320 x 240"};
  std::set<int> lit_rows{0};
  for (int y = 7; y < 240; y += 30) lit_rows.insert(y / 2);
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool lit = x == 0 || x == 2 || lit_rows.count(y);
      const RgbPixel want = lit ? white : black;
      if (!(window.at(x, y) == want) && problems.size() < 5)
        problems.push_back("pixel " + std::to_string(x) + "," + std::to_string(y) + " is not " +
                           (lit ? "white" : "black"));
    }
  }
  // The colour columns, 40 page pixels wide each, are 20 window pixels wide:
  // the second one, right of its white line, on a row with none.
  const RgbPixel blue{0, 0, 170};  // colour 1
  for (int x = 23; x < 40; ++x)
    if (!(window.at(x, 10) == blue) && problems.size() < 5) problems.push_back("the column of colour 1 is broken at " + std::to_string(x));
  return problems;
}

TEST(SaverWindow, TheProgramDrawsIntoASmallWindowShrunkWithItsThinLinesKept) {
  if (find_tool("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
  XServer server(800, 600);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  ForeignWindow preview(server.display(), 320, 240);
  ASSERT_NE(preview.id(), 0u) << "no window could be made on " << server.display();

  ProcessOptions options;
  options.args = {"--window-id", preview.hex()};
  options.env = {{"DISPLAY", server.display()}, {"VELMORA_FPS", "0"}};
  for (auto& entry : sanitizer_env()) options.env.push_back(entry);
  std::vector<std::string> last_problems{"nothing was drawn"};
  const auto shrunk_picture_shown = [&] {
    auto picture = capture(server.display(), preview.id());
    if (!picture) return false;
    last_problems = halved_probe_problems(*picture);
    return last_problems.empty();
  };
  // The saver ends its program with SIGTERM once the picture is there.
  options.signals = {{SIGTERM, 0ms, "", true, false, shrunk_picture_shown, "the shrunk picture in the window"}};
  const ProcessResult result = test_support::run_process(WINDOW_PROBE, options);

  EXPECT_EQ(result.never_came, "") << "still wrong: " << (last_problems.empty() ? "" : last_problems[0]);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

// rockfield's rocks: big in colour 9, medium in 10, small in 12.
const RgbPixel rock_colours[] = {{0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}};

// Shrunk to a quarter, the rocks' outlines stay whole lines in their own
// colours: nothing lit in any other colour, every rock size there.
std::string preview_problem(const RgbImage& window) {
  if (window.width != 320 || window.height != 240) return "the window is not 320 x 240";
  bool seen[3] = {false, false, false};
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const RgbPixel p = window.at(x, y);
      if (p == black) continue;
      bool rock = false;
      for (int i = 0; i < 3; ++i)
        if (p == rock_colours[i]) rock = seen[i] = true;
      if (!rock) return "a pixel in no rock's colour at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return seen[0] && seen[1] && seen[2] ? "" : "not every rock size is shown";
}

TEST(SaverWindow, RockfieldInTheSettingsDialogsPreviewShowsItsRocksOutlined) {
  if (find_tool("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
  XServer server(800, 600);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  ForeignWindow preview(server.display(), 320, 240);
  ASSERT_NE(preview.id(), 0u) << "no window could be made on " << server.display();

  ProcessOptions options;
  options.args = {"--window-id", preview.hex()};
  options.env = {{"DISPLAY", server.display()}};
  for (auto& entry : sanitizer_env()) options.env.push_back(entry);
  std::string problem = "nothing was drawn";
  const auto rocks_shown = [&] {
    auto picture = capture(server.display(), preview.id());
    if (!picture) return false;
    problem = preview_problem(*picture);
    return problem.empty();
  };
  options.signals = {{SIGTERM, 0ms, "", true, false, rocks_shown, "the rocks in the preview"}};
  const ProcessResult result = test_support::run_process(test_support::program_path("rockfield"), options);

  EXPECT_EQ(result.never_came, "") << "still wrong: " << problem;
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST(SaverWindow, AWindowThatIsNotThereIsReportedWithItsIdAndStatus1) {
  if (find_tool("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb)";
  XServer server(800, 600);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  ProcessOptions options;
  options.env = {{"DISPLAY", server.display()}, {"XSCREENSAVER_WINDOW", "0x1fffff0"}};
  for (auto& entry : sanitizer_env()) options.env.push_back(entry);
  const ProcessResult result = test_support::run_process(test_support::program_path("globe"), options);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.err.find("velmora: the screen saver's window (window 0x1fffff0 of DISPLAY=" + server.display() +
                            ") could not be drawn into"),
            std::string::npos)
      << result.err;
}

// --- xscreensaver itself --------------------------------------------------

// An ordinary user for the run: xscreensaver starts no hack as root. Made
// for the test and removed after it.
class OrdinaryUser {
 public:
  OrdinaryUser() {
    if (geteuid() != 0) {
      name_ = getpwuid(geteuid()) ? getpwuid(geteuid())->pw_name : "";
      ok_ = !name_.empty();
      return;
    }
    name_ = "velmora-saver-" + std::to_string(getpid());
    ProcessOptions options;
    options.args = {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", name_};
    const ProcessResult added = test_support::run_process(find_tool("useradd"), options);
    made_ = ok_ = added.exit_status == 0;
    if (!ok_) failure_ = "useradd " + name_ + " failed: " + added.err;
  }
  ~OrdinaryUser() {
    if (!made_) return;
    ProcessOptions options;
    options.args = {name_};
    test_support::run_process(find_tool("userdel"), options);
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  bool ok() const { return ok_; }
  const std::string& failure() const { return failure_; }
  const std::string& name() const { return name_; }
  uid_t uid() const { return getpwnam(name_.c_str()) ? getpwnam(name_.c_str())->pw_uid : 0; }
  gid_t gid() const { return getpwnam(name_.c_str()) ? getpwnam(name_.c_str())->pw_gid : 0; }

  // A command as this user, in an environment of its own.
  ProcessOptions as_user(const std::string& tool, std::vector<std::string> args, const Env& env) const {
    ProcessOptions options;
    if (geteuid() == 0) options.args = {"-u", name_, "--"};
    options.args.push_back("env");
    options.args.push_back("-i");
    for (const auto& [key, value] : env) options.args.push_back(key + "=" + value);
    options.args.push_back(tool);
    for (auto& arg : args) options.args.push_back(std::move(arg));
    return options;
  }
  std::string launcher() const { return geteuid() == 0 ? find_tool("runuser") : find_tool("env"); }

 private:
  std::string name_;
  std::string failure_;
  bool ok_ = false;
  bool made_ = false;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The digits after the first `marker` that follows `after` in the log, or "".
// (Plain searches: std::regex trips g++ 12's uninitialised warnings under ASan.)
std::string number_after(const std::string& log, const std::string& after, const std::string& marker) {
  std::size_t at = log.find(after);
  if (at == std::string::npos) return "";
  at = log.find(marker, at + after.size());
  if (at == std::string::npos) return "";
  at += marker.size();
  std::size_t end = at;
  while (end < log.size() && std::isdigit(static_cast<unsigned char>(log[end]))) ++end;
  return log.substr(at, end - at);
}

bool process_exists(int pid) { return kill(pid, 0) == 0 || errno == EPERM; }


// A pixel between black and the colour c: the sharp scaler blends a rock's
// edge with the black around it, channel by channel in the same proportion.
bool shade_of(RgbPixel p, RgbPixel c) {
  const int lit = std::max({c.r, c.g, c.b});
  const int part = c.r == lit ? p.r : c.g == lit ? p.g : p.b;
  const auto near = [&](int channel, int full) { return std::abs(channel * lit - full * part) <= 2 * lit; };
  return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}

// On a 1024 x 600 screen the 4:3 picture is 800 x 600 with bars of 112 on
// either side. Empty when the screen shows the rocks there: every colour
// of them inside the picture, nothing but black in the bars and nothing
// lit but shades of the rocks' colours.
std::string rock_field_problem(const RgbImage& screen) {
  if (screen.width != 1024 || screen.height != 600) return "the screen is not 1024 x 600";
  bool seen[3] = {false, false, false};
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) {
      const RgbPixel p = screen.at(x, y);
      if (p == black) continue;
      if (x < 112 || x >= 912) return "a lit pixel in the black bar at " + std::to_string(x) + "," + std::to_string(y);
      bool rock = false;
      for (int i = 0; i < 3; ++i) {
        if (p == rock_colours[i]) seen[i] = true;
        rock = rock || shade_of(p, rock_colours[i]);
      }
      if (!rock) return "a pixel in no rock's colour at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  if (!seen[0] || !seen[1] || !seen[2]) return "not every rock size is shown";
  return "";
}

TEST(Xscreensaver, RunsRockfieldAsAHackUntilDeactivatedAndItEndsWithStatus0) {
  for (const char* tool : {"Xvfb", "xscreensaver", "xscreensaver-command"})
    if (find_tool(tool).empty()) GTEST_SKIP() << tool << " is not installed (apt-get install xvfb xscreensaver)";
  if (geteuid() == 0 && (find_tool("useradd").empty() || find_tool("runuser").empty()))
    GTEST_SKIP() << "xscreensaver runs no hacks as root, and useradd or runuser to make an ordinary user is missing";
  // The hack, orphaned when the saver ends, comes to the test.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  OrdinaryUser user;
  if (!user.ok()) GTEST_SKIP() << "xscreensaver runs no hacks as root, and no ordinary user could be made: "
                                << user.failure();
  XServer server(1024, 600);
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();

  // The user's own home and a copy of the hack it can surely run.
  test_support::TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  const std::string home = dir.file("home");
  const std::string hack = dir.file("rockfield");
  std::filesystem::create_directory(home);
  std::filesystem::copy_file(test_support::program_path("rockfield"), hack);
  ASSERT_EQ(chown(home.c_str(), user.uid(), user.gid()), 0);
  {
    std::ofstream settings(home + "/.xscreensaver");
    settings << "programs: " << hack << " --root\nmode: one\nselected: 0\nfade: False\nunfade: False\nlock: False\n";
  }
  ASSERT_EQ(chown((home + "/.xscreensaver").c_str(), user.uid(), user.gid()), 0);
  const std::string log = home + "/xscreensaver.log";
  Env env{{"HOME", home}, {"DISPLAY", server.display()}, {"PATH", "/usr/bin:/bin"}};
  for (auto& entry : sanitizer_env()) env.push_back(entry);

  auto daemon = std::async(std::launch::async, [&] {
    return test_support::run_process(user.launcher(), user.as_user("xscreensaver", {"-no-splash", "-verbose", "-log", log}, env));
  });
  const auto command = [&](const std::string& what) {
    return test_support::run_process(user.launcher(), user.as_user("xscreensaver-command", {what}, env));
  };
  const auto daemon_ended = [&] { return daemon.wait_for(0s) == std::future_status::ready; };

  // -activate fails until the daemon answers.
  ASSERT_TRUE(test_support::wait_for([&] { return daemon_ended() || command("-activate").exit_status == 0; },
                                     test_support::hang_guard, 200ms))
      << "xscreensaver never answered -activate";
  ASSERT_FALSE(daemon_ended()) << "xscreensaver ended: " << read_file(log);

  std::string pid;
  EXPECT_TRUE(test_support::wait_for([&] {
    pid = number_after(read_file(log), "rockfield --root\" in pid ", "");
    return !pid.empty();
  })) << "xscreensaver never started the hack: " << read_file(log);

  std::string problem = "nothing captured";
  EXPECT_TRUE(test_support::wait_for(
      [&] {
        auto screen = capture(server.display(), root_window(server.display()));
        if (!screen) return false;
        problem = rock_field_problem(*screen);
        return problem.empty();
      },
      test_support::hang_guard, 100ms))
      << "the saver never showed the rock field: " << problem;

  EXPECT_EQ(command("-deactivate").exit_status, 0);
  // The saver kills its hack and is gone before the hack has ended: the
  // hack then falls to the test, whose status it reaps. Should the saver
  // reap it first, its log tells the status.
  std::string status;
  if (!pid.empty()) {
    EXPECT_TRUE(test_support::wait_for([&] {
      int reaped = 0;
      const pid_t done = waitpid(std::stoi(pid), &reaped, WNOHANG);
      if (done > 0) {
        status = WIFEXITED(reaped) ? std::to_string(WEXITSTATUS(reaped)) : "signal " + std::to_string(WTERMSIG(reaped));
        return true;
      }
      if (done < 0 && !process_exists(std::stoi(pid)))
        status = number_after(read_file(log), "child pid " + pid + " (", "with status ");
      return !status.empty();
    })) << "the hack did not end after -deactivate: " << read_file(log);
    EXPECT_EQ(status, "0") << read_file(log);
    EXPECT_FALSE(process_exists(std::stoi(pid)));
  }
  command("-exit");
  EXPECT_TRUE(test_support::wait_for(daemon_ended)) << "xscreensaver did not exit";
}

}  // namespace
}  // namespace velmora::window_test
