#include "private_display.h"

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

}  // namespace

std::string ensure_display() {
  if (const char* display = std::getenv("DISPLAY"); display && *display) return {};
  int fds[2];
  if (pipe(fds) != 0) return "no pipe for Xvfb";
  // Xvfb picks a free display and writes its number once it is ready.
  std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                "1280x1024x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int spawned = posix_spawnp(&server, "Xvfb", nullptr, nullptr, argv.data(), environ);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    server = 0;
    return "no display, and Xvfb could not be started (apt-get install xvfb)";
  }
  std::atexit(stop_server);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return "Xvfb did not start";
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return {};
}

}  // namespace velmora::window_bench
