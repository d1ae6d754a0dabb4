/*
 * Starts an Xvfb server for tests and stops it again, and finds programs on PATH. The constructor
 * ends with either display_ or failure_ set. pid_ is set as soon as the process runs, so the
 * destructor also stops a server that never told its number.
 */
#include "velmora/test_support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "velmora/test_support/wait.h"

extern char** environ;

namespace velmora::test_support {

XServer::XServer(int width, int height) {
  const std::string xvfb = find_tool("Xvfb");
  if (xvfb.empty()) {
    failure_ = "Xvfb is not installed (apt-get install xvfb)";
    return;
  }
  // The pipe has no close-on-exec flag, because Xvfb must inherit the write end, whose number it
  // gets as an argument.
  int fds[2];
  if (pipe(fds) != 0) {
    failure_ = "no pipe for Xvfb";
    return;
  }
  // Xvfb picks a free display itself and writes its number to the pipe once
  // it accepts connections.
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args{xvfb, "-displayfd", fd, "-screen", "0",
                                std::to_string(width) + "x" + std::to_string(height) + "x24",
                                "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Its notes on the display numbers it tried would only clutter the output.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Once this copy of the write end is closed, an Xvfb that dies early ends the pipe, and the read
  // below returns 0 instead of waiting out the guard.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    failure_ = "Xvfb could not be started";
    return;
  }
  pid_ = pid;
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  const auto guard_ms = std::chrono::duration_cast<std::chrono::milliseconds>(hang_guard);
  // Reads up to the newline, one character at a time: "99" and a newline give the display ":99".
  // The guard limits the wait for each character, not for the whole number.
  while (poll(&ready, 1, static_cast<int>(guard_ms.count())) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty()) {
    failure_ = "Xvfb never said its display number (waited " + std::to_string(hang_guard.count()) + " s)";
    return;
  }
  display_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Reaps the child, which would otherwise stay a zombie for as long as the test process runs.
  waitpid(pid_, &status, 0);
}

// Tries the folders of PATH in order and returns the first match that may be executed, or an empty
// string when there is none.
std::string find_tool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

}  // namespace velmora::test_support
