/*
 * Starts Xvfb servers and ends them again. Both ways in go through start_xvfb, which hands back
 * the pid and display name by reference and returns an empty string on success. ensure_display
 * keeps its server in a file-wide pid that an exit handler ends, while each PrivateXvfb holds its
 * own pid and ends it in the destructor, so neither touches the other's server.
 */
#include "private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace velmora::window_bench {

namespace {

pid_t server = 0;

void stop_server() {
  if (server <= 0) return;
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
}

// Xvfb on a free display number, which it writes once it is ready: the
// display, or why there is none.
std::string start_xvfb(int width, int height, pid_t& pid, std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe for Xvfb";
  std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                std::to_string(width) + "x" + std::to_string(height) + "x24",
                                "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Its notes on the display numbers it tried would only clutter the rows.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before the read: while it stays open, an Xvfb that dies
  // gives no end of file, and the loop below would wait out its 20 second poll.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    pid = 0;
    return "no display, and Xvfb could not be started (apt-get install xvfb)";
  }
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return "Xvfb did not start";
  display = ":" + number;
  return {};
}

}  // namespace

std::string ensure_display() {
  if (const char* display = std::getenv("DISPLAY"); display && *display) return {};
  std::string display;
  std::string why = start_xvfb(1280, 1024, server, display);
  // Comes before the failure check because a server that started but never wrote its number still
  // has a pid to end.
  if (server > 0) std::atexit(stop_server);
  if (!why.empty()) return why;
  setenv("DISPLAY", display.c_str(), 1);
  return {};
}

PrivateXvfb::PrivateXvfb(int width, int height) {
  pid_t pid = 0;
  failure_ = start_xvfb(width, height, pid, display_);
  pid_ = pid;
}

PrivateXvfb::~PrivateXvfb() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace velmora::window_bench
