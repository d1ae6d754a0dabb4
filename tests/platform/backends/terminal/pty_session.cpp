/*
 * A program runs on a pseudo-terminal of its own while the test reads its output, types, resizes
 * and sends signals. The constructor opens both ends and forks; the parent then uses the master
 * for traffic and the slave for reading the mode. Output is collected only when a call drains the
 * master, so the waits for output and for the end drain as they go. Once exit_status has reaped
 * the program, status_ is set and the other methods no longer signal or wait for its pid.
 */
#include "pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace velmora::terminal_test {
namespace {

// Entries of the test's own environment that the program must not inherit. Those passed to the
// constructor are not filtered, so a test can still set them.
bool dropped(std::string_view entry) {
  for (const char* prefix : {"VELMORA_", "DISPLAY=", "WAYLAND_DISPLAY=", "TMUX=", "TMUX_PANE=", "STY="})
    if (entry.starts_with(prefix)) return true;
  return false;
}

winsize to_winsize(PtySession::Size size) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(size.columns);
  ws.ws_row = static_cast<unsigned short>(size.rows);
  ws.ws_xpixel = static_cast<unsigned short>(size.pixel_width);
  ws.ws_ypixel = static_cast<unsigned short>(size.pixel_height);
  return ws;
}

}  // namespace

PtySession::PtySession(const std::string& program, Size size,
                       const std::vector<std::pair<std::string, std::string>>& env, const std::string& error_to) {
  std::vector<std::string> strings;
  for (char** e = environ; *e != nullptr; ++e)
    if (!dropped(*e) && !std::string_view(*e).starts_with("TERM=")) strings.emplace_back(*e);
  bool term_given = false;
  for (const auto& [name, value] : env) {
    strings.push_back(name + "=" + value);
    term_given = term_given || name == "TERM";
  }
  if (!term_given) strings.emplace_back("TERM=xterm-256color");
  // These pointers lead into strings, which must not grow from here on. All of it is built before
  // the fork, so that the child need not allocate memory.
  std::vector<char*> envp;
  for (auto& s : strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};

  winsize ws = to_winsize(size);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) {
    failure_ = std::string("openpty: ") + std::strerror(errno);
    return;
  }
  // Taken before the program starts and can change the mode, for comparing later.
  tcgetattr(slave, &initial_mode_);
  pid_ = fork();
  if (pid_ < 0) {
    failure_ = std::string("fork: ") + std::strerror(errno);
    close(slave);
    return;
  }
  if (pid_ == 0) {
    close(master_);
    // Its own session, with this terminal as the controlling one on 0, 1, 2.
    if (login_tty(slave) != 0) _exit(126);
    // This has to follow login_tty, which puts the terminal on 2. If the file cannot be opened,
    // errors go on to the terminal.
    if (!error_to.empty()) {
      const int fd = open(error_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) dup2(fd, STDERR_FILENO);
    }
    // The test's own handlers and mask are not the program's.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, envp.data());
    // Reached only when execve fails, so a program that could not start shows as exit status 127.
    _exit(127);
  }
  // Kept open, so that the terminal and its mode outlive the program.
  slave_ = slave;
  // Without O_NONBLOCK, drain would hang in read as soon as the output ran dry.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  // A set status_ means the pid was already reaped and may belong to another process by now.
  // SIGKILL also ends a program that is stopped.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtySession::drain() {
  if (!reading_ || master_ < 0) return;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    // Anything else ends the loop: no output for now, or the other end closed.
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

const std::string& PtySession::output() {
  drain();
  return output_;
}

bool PtySession::wait_for_output(std::string_view text, std::size_t from, std::chrono::milliseconds guard) {
  // The wait also ends when the program does, so the text is looked for once more to tell the two
  // apart. WNOWAIT leaves the ended program unreaped, for exit_status to collect.
  return test_support::wait_for(
      [&] {
        drain();
        if (output_.size() > from && output_.find(text, from) != std::string::npos) return true;
        // Ended: nothing more will come.
        return pid_ <= 0 || status_.has_value() || waitpid(pid_, nullptr, WNOHANG | WNOWAIT) == pid_;
      },
      guard) &&
         output_.find(text, from) != std::string::npos;
}

bool PtySession::type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    // The terminal's input buffer may be full until the program reads; a short write goes on with
    // the rest.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool PtySession::resize(Size size) {
  const winsize ws = to_winsize(size);
  return master_ >= 0 && ioctl(master_, TIOCSWINSZ, &ws) == 0;
}

// Works after the program has ended too, as the slave is kept open.
std::optional<termios> PtySession::mode() const {
  termios mode{};
  if (slave_ < 0 || tcgetattr(slave_, &mode) != 0) return std::nullopt;
  return mode;
}

std::optional<int> PtySession::exit_status(std::chrono::milliseconds guard) {
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  test_support::wait_for(
      [&] {
        // A program blocked on a full terminal would never end, so its output is read while
        // waiting.
        drain();
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        // Death by a signal is given as shells do: SIGKILL, 9, becomes 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      guard);
  return status_;
}

namespace {

// What /proc says of the process: "State: T (stopped)", "SigPnd: 0000...".
std::string status_line(pid_t pid, std::string_view name) {
  std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (file == nullptr) return "";
  char line[256];
  std::string found;
  while (std::fgets(line, sizeof line, file) != nullptr) {
    const std::string_view text(line);
    // The colon must follow at once, so that a longer name with the same start does not match.
    if (text.starts_with(name) && text.size() > name.size() && text[name.size()] == ':') {
      found = std::string(text.substr(name.size() + 1));
      break;
    }
  }
  std::fclose(file);
  return found;
}

// Signal n is bit n - 1 of the hexadecimal masks: SIGTERM, 15, is 0x4000. SigPnd is the thread's
// own, ShdPnd the whole process's. A missing line reads as 0, not pending.
bool pending(pid_t pid, int number) {
  for (const char* name : {"SigPnd", "ShdPnd"}) {
    const unsigned long long mask = std::strtoull(status_line(pid, name).c_str(), nullptr, 16);
    if (mask & (1ull << (number - 1))) return true;
  }
  return false;
}

}  // namespace

bool PtySession::signal(int number) {
  if (pid_ <= 0 || status_ || kill(pid_, number) != 0) return false;
  // True means that the signal is no longer pending, not that a handler has finished its work.
  return test_support::wait_for([&] {
    // A zombie has taken all it will.
    return !pending(pid_, number) || status_line(pid_, "State").find('Z') != std::string::npos;
  });
}

bool PtySession::stopped() const {
  return pid_ > 0 && !status_ && status_line(pid_, "State").find('T') != std::string::npos;
}

// Compares the flags and control characters only; line speeds are left out.
bool same_mode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace velmora::terminal_test
