/*
 * Runs a Weston compositor as a window on the given X server and takes pictures of its screen with
 * Weston's own tool. Socket, configuration and log share one runtime directory, through which the
 * constructor, screenshot and log work together. A pid_ above 0 stands for a child that has not
 * been reaped yet.
 */
#include "velmora/test_support/weston.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "velmora/test_support/process.h"
#include "velmora/test_support/wait.h"

namespace velmora::test_support {

Weston::Weston(const XServer& x, int scale) : socket_("velmora-wl-" + std::to_string(getpid())) {
  const std::string weston = find_tool("weston");
  // The runtime directory of a Wayland session must be open to its owner alone.
  std::filesystem::permissions(runtime_.path(), std::filesystem::perms::owner_all);
  {
    std::ofstream config(runtime_.file("weston.ini"));
    // Without idle timeout, lock or panel, nothing but the clients changes the picture over the
    // plain background.
    config << "[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff336699\n"
              "locking=false\n";
  }
  // The screenshot tool needs "--debug", without which Weston refuses its requests.
  std::vector<std::string> args{weston, "--backend=x11-backend.so", "--use-pixman", "--socket=" + socket_,
                                "--width=800", "--height=600",
                                "--scale=" + std::to_string(scale), "--debug",
                                "--config=" + runtime_.file("weston.ini")};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The environment is built from nothing, so no Wayland or Weston setting of the calling process
  // reaches the compositor.
  std::vector<std::string> env_text{"DISPLAY=" + x.display(), "XDG_RUNTIME_DIR=" + runtime_.path().string(),
                                    "PATH=/usr/bin:/bin", "HOME=" + runtime_.path().string()};
  std::vector<char*> env;
  for (auto& entry : env_text) env.push_back(entry.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, runtime_.file("weston.log").c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (posix_spawn(&pid_, weston.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pid_ <= 0) {
    failure_ = "weston could not be started";
    return;
  }
  // The compositor answers once its socket is there.
  if (!wait_for([&] { return std::filesystem::exists(runtime_.file(socket_)) || ended(); }) || ended())
    failure_ = "weston did not start: " + log();
}

// Waits for the process to end, because runtime_ is destroyed after this body and Weston uses that
// directory while it runs.
Weston::~Weston() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

// The tool picks the file name itself and writes to the current folder, so it runs in a fresh one,
// where the first .png found is its picture. With exec the tool takes the shell's place, so a
// timeout in run_process kills the tool and not just a shell around it.
std::optional<RgbImage> Weston::screenshot() const {
  TempDir here;
  ProcessOptions options;
  options.env = {{"WAYLAND_DISPLAY", socket_}, {"XDG_RUNTIME_DIR", runtime_dir()}};
  const std::string shooter = find_tool("weston-screenshooter");
  const std::string command = "cd '" + here.path().string() + "' && exec '" + shooter + "'";
  options.args = {"-c", command};
  if (run_process("/bin/sh", options).exit_status != 0) return std::nullopt;
  for (const auto& entry : std::filesystem::directory_iterator(here.path()))
    if (entry.path().extension() == ".png") return read_png(entry.path().string());
  return std::nullopt;
}

// Asks without waiting. A child that has ended is reaped here, and pid_ becomes -1 so that the
// destructor does not signal a process id the system may have given to another process.
bool Weston::ended() {
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  pid_ = -1;
  return true;
}

std::string Weston::log() const {
  std::ifstream in(runtime_.file("weston.log"));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace velmora::test_support
