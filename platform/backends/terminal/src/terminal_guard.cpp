#include "terminal_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "velmora/backends/terminal.h"

namespace velmora::backends::terminal {
namespace {

constexpr int input_fd = STDIN_FILENO;
constexpr int output_fd = STDOUT_FILENO;
constexpr int error_fd = STDERR_FILENO;

// Written in signal handlers too: plain flags and descriptors only.
termios saved_mode{};
volatile std::sig_atomic_t input_taken = 0;
volatile std::sig_atomic_t screen_taken = 0;
volatile int error_copy = -1;  // the real error output while it is held
volatile int error_hold = -1;  // where it goes meanwhile

constexpr char enter_screen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";
constexpr char leave_screen[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
struct sigaction previous_actions[sizeof crash_signals / sizeof crash_signals[0]];

bool write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Restores, then hands the signal to whoever had it before (the default
// action, or a sanitizer's report).
extern "C" void on_crash(int number) {
  give_back_terminal_now();
  for (std::size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i) {
    if (crash_signals[i] == number) sigaction(number, &previous_actions[i], nullptr);
  }
  // Delivered when this handler returns; a fault also repeats by itself.
  raise(number);
}

void give_back_at_exit() { give_back_terminal_now(); }

// Once for the process: exit() from anywhere and every crash restore too.
void install_last_resorts() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(give_back_at_exit);
  // A stack that overflowed cannot run the handler: it gets a stack of its
  // own, unless someone (a sanitizer) gave the thread one already.
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    static char crash_stack[64 * 1024];
    stack_t own{};
    own.ss_sp = crash_stack;
    own.ss_size = sizeof crash_stack;
    sigaltstack(&own, nullptr);
  }
  struct sigaction action {};
  action.sa_handler = on_crash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (std::size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i)
    sigaction(crash_signals[i], &action, &previous_actions[i]);
}

bool same_terminal(int a, int b) {
  struct stat sa {}, sb {};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return S_ISCHR(sa.st_mode) && sa.st_rdev == sb.st_rdev;
}

}  // namespace

bool take_input() {
  install_last_resorts();
  if (input_taken) return true;
  termios mode{};
  if (tcgetattr(input_fd, &mode) != 0) return false;
  saved_mode = mode;
  // Keys one by one, unechoed; Ctrl+C, Ctrl+Z and Ctrl+S are keys too.
  // Output processing stays, so text written meanwhile still reads right.
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  if (tcsetattr(input_fd, TCSANOW, &mode) != 0) return false;
  input_taken = 1;
  return true;
}

void take_screen() {
  install_last_resorts();
  if (screen_taken) return;
  screen_taken = 1;
  write_all(output_fd, enter_screen, sizeof enter_screen - 1);
}

void hold_error_output() {
  if (error_hold >= 0 || !same_terminal(error_fd, output_fd)) return;
  const int hold = memfd_create("velmora-held-errors", MFD_CLOEXEC);
  if (hold < 0) return;
  const int copy = fcntl(error_fd, F_DUPFD_CLOEXEC, 3);
  if (copy < 0 || dup2(hold, error_fd) < 0) {
    if (copy >= 0) close(copy);
    close(hold);
    return;
  }
  error_copy = copy;
  error_hold = hold;
}

void give_back_screen() {
  if (!screen_taken) return;
  screen_taken = 0;
  write_all(output_fd, leave_screen, sizeof leave_screen - 1);
}

void give_back_error_output() {
  const int hold = error_hold;
  const int copy = error_copy;
  if (hold < 0 || copy < 0) return;
  error_hold = -1;
  error_copy = -1;
  dup2(copy, error_fd);
  close(copy);
  char buffer[4096];
  lseek(hold, 0, SEEK_SET);
  for (;;) {
    const ssize_t n = read(hold, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !write_all(error_fd, buffer, static_cast<std::size_t>(n))) break;
  }
  close(hold);
}

void give_back_input() {
  if (!input_taken) return;
  input_taken = 0;
  tcsetattr(input_fd, TCSANOW, &saved_mode);
}

bool write_out(const char* bytes, unsigned long size) {
  return write_all(output_fd, bytes, static_cast<std::size_t>(size));
}

}  // namespace velmora::backends::terminal

namespace velmora::backends {

void give_back_terminal_now() {
  const int saved_errno = errno;
  terminal::give_back_screen();
  terminal::give_back_input();
  terminal::give_back_error_output();
  errno = saved_errno;
}

}  // namespace velmora::backends
