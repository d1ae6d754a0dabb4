#include "terminal_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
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
termios raw_mode{};
volatile std::sig_atomic_t input_taken = 0;
volatile std::sig_atomic_t screen_taken = 0;
volatile int error_copy = -1;  // the real error output while it is held
volatile int error_hold = -1;  // where it goes meanwhile

constexpr char enter_screen[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";
constexpr char leave_screen[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Asked to stop (kill -TSTP, or a read or write from the background).
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// Continued since the terminal was last taken again.
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t stops = 0;
struct sigaction previous_actions[sizeof crash_signals / sizeof crash_signals[0]];

// Once the run is ending, a terminal that takes nothing for this long (a
// stalled connection) is given up on, so that a signal always ends the run.
constexpr int stall_limit_ms = 1000;
volatile std::sig_atomic_t writes_bounded = 0;
// A write gave up: what the terminal shows is no longer known.
volatile std::sig_atomic_t screen_lost = 0;

long long milliseconds_now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

enum class Bound { when_ending, always };

// Waits for the terminal to take bytes, then writes without blocking, so a
// signal is noticed while waiting (poll is never restarted after one) and no
// write can hang once the bound applies. The descriptor is non-blocking only
// for the write itself: it is shared with the shell.
bool write_all(int fd, const char* bytes, std::size_t size, Bound bound = Bound::when_ending) {
  long long give_up = -1;
  const std::sig_atomic_t stops_before = stops;
  while (size > 0) {
    // Stopped meanwhile: the rest would land on the screen given back.
    if (bound == Bound::when_ending && stops != stops_before) return true;
    int timeout = -1;
    if (bound == Bound::always || writes_bounded) {
      const long long now = milliseconds_now();
      if (give_up < 0) give_up = now + stall_limit_ms;
      if (now >= give_up) {
        screen_lost = 1;
        return false;
      }
      timeout = static_cast<int>(give_up - now);
    }
    pollfd out{fd, POLLOUT, 0};
    const int ready = poll(&out, 1, timeout);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if ((out.revents & POLLOUT) == 0) return false;  // hung up or closed
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const ssize_t n = write(fd, bytes, size);
    const int error = errno;
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
    if (n < 0 && (error == EINTR || error == EAGAIN)) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    give_up = -1;  // it moves: a slow terminal is not a stalled one
  }
  return true;
}

// Restores, then hands the signal to whoever had it before (the default
// action, or a sanitizer's report).
extern "C" void on_crash(int number) {
  writes_bounded = 1;
  give_back_terminal_now();
  for (std::size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i) {
    if (crash_signals[i] == number) sigaction(number, &previous_actions[i], nullptr);
  }
  // Delivered when this handler returns; a fault also repeats by itself.
  raise(number);
}

// Gives the terminal back as on exit, stops, and takes note when continued,
// for the backend to take the terminal again and redraw everything.
extern "C" void on_stop(int) {
  const int saved_errno = errno;
  stops = stops + 1;
  give_back_terminal_now();
  // SIGSTOP, not the signal itself: that one would be ignored by a process
  // whose group has no shell to continue it.
  raise(SIGSTOP);
  continued = 1;
  errno = saved_errno;
}

extern "C" void on_continue(int) { continued = 1; }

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

  struct sigaction stop {};
  stop.sa_handler = on_stop;
  sigemptyset(&stop.sa_mask);
  for (const int number : stop_signals) sigaddset(&stop.sa_mask, number);
  stop.sa_flags = SA_RESTART;
  for (const int number : stop_signals) {
    // A stop signal the caller chose to ignore stays ignored.
    struct sigaction previous {};
    sigaction(number, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(number, &stop, nullptr);
  }
  struct sigaction resume {};
  resume.sa_handler = on_continue;
  sigemptyset(&resume.sa_mask);
  resume.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &resume, nullptr);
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
  raw_mode = mode;
  // Taken before it is set: a stop signal meanwhile puts back the saved mode,
  // which is harmless if it was never changed.
  input_taken = 1;
  if (tcsetattr(input_fd, TCSANOW, &raw_mode) != 0) {
    input_taken = 0;
    return false;
  }
  // Stopped during the call (from the background): given back, taken again.
  input_taken = 1;
  return true;
}

bool take_continued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

void take_again(bool screen) {
  // Whoever continued the program may have set the mode and drawn over the
  // screen (after a stop not of ours, nothing was given back).
  if (input_taken) tcsetattr(input_fd, TCSANOW, &raw_mode);
  else take_input();
  if (!screen) return;
  screen_taken = 0;
  take_screen();
  hold_error_output();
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
  if (!screen_lost && write_all(output_fd, leave_screen, sizeof leave_screen - 1, Bound::always)) return;
  // The terminal holds a frame it may never take: dropped, so that the end
  // sequence fits and is shown when it reads again.
  tcflush(output_fd, TCOFLUSH);
  write_all(output_fd, leave_screen, sizeof leave_screen - 1, Bound::always);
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
    if (n <= 0 || !write_all(error_fd, buffer, static_cast<std::size_t>(n), Bound::always)) break;
  }
  close(hold);
}

void give_back_input() {
  if (!input_taken) return;
  input_taken = 0;
  tcsetattr(input_fd, TCSANOW, &saved_mode);
}

bool write_out(const char* bytes, unsigned long size) {
  if (screen_lost) return false;
  return write_all(output_fd, bytes, static_cast<std::size_t>(size));
}

}  // namespace velmora::backends::terminal

namespace velmora::backends {

void bound_terminal_writes() { terminal::writes_bounded = 1; }

void give_back_terminal_now() {
  const int saved_errno = errno;
  terminal::give_back_screen();
  terminal::give_back_input();
  terminal::give_back_error_output();
  errno = saved_errno;
}

}  // namespace velmora::backends
