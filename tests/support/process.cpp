#include "velmora/test_support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "velmora/test_support/default_signals.h"

extern char** environ;

namespace velmora::test_support {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> child_environment(const ProcessOptions& options) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with("VELMORA_")) continue;
    env.emplace_back(*entry);
  }
  for (const auto& [name, value] : options.env) {
    // A later value of the same name replaces the earlier one.
    const std::string prefix = name + "=";
    std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(prefix); });
    env.push_back(prefix + value);
  }
  return env;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// One output stream of the child: its pipe, what came so far and the part of
// the last line not yet ended.
struct Stream {
  int fd;
  std::string* all;
  std::string partial;
};

// What /proc tells of the child's signals: those it has a handler for
// (SigCgt) and those sent but not yet taken (SigPnd, ShdPnd), as bit masks.
struct SignalState {
  unsigned long long caught = 0;
  unsigned long long pending = 0;
};

SignalState signal_state(pid_t pid) {
  SignalState state;
  std::FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (status == nullptr) return state;
  char line[256];
  unsigned long long mask = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "SigCgt: %llx", &mask) == 1) state.caught |= mask;
    if (std::sscanf(line, "SigPnd: %llx", &mask) == 1 || std::sscanf(line, "ShdPnd: %llx", &mask) == 1)
      state.pending |= mask;
  }
  std::fclose(status);
  return state;
}

unsigned long long bit_of(int signal) { return 1ull << (signal - 1); }

// Walks the signal steps as lines arrive and events come.
class SignalSchedule {
 public:
  SignalSchedule(pid_t pid, const std::vector<SignalStep>& steps) : pid_(pid), steps_(steps) {}

  void on_line(std::string_view line) {
    if (!done() && !line_seen_ && !step().when_line.empty() && line.find(step().when_line) != std::string_view::npos)
      line_seen_ = true;
    fire_due();
  }

  // Sends every step whose event has come and whose wait after it is over.
  void fire_due() {
    while (!done()) {
      if (!armed_) {
        if (!gates_open()) return;
        armed_ = true;
        armed_at_ = Clock::now();
      }
      if (Clock::now() < armed_at_ + step().after) return;
      ::kill(pid_, step().signal);
      sent_ |= bit_of(step().signal);
      ++next_;
      armed_ = line_seen_ = false;
    }
  }

  // The next moment fire_due has work, or far away while only a line can
  // open the gate.
  Clock::time_point next_deadline() const {
    if (done()) return Clock::time_point::max();
    if (armed_) return armed_at_ + step().after;
    if (step().when_line.empty() || line_seen_ || step().when_caught || step().when_taken || step().when)
      return Clock::now() + std::chrono::milliseconds(2);
    return Clock::time_point::max();
  }

  int sent() const { return static_cast<int>(next_); }

  // What the first step not sent still waits for; empty when all went.
  std::string never_came() const {
    if (done()) return {};
    if (armed_) return "the end of its wait of " + std::to_string(step().after.count()) + " ms";
    return waiting_for_;
  }

 private:
  bool done() const { return next_ >= steps_.size(); }
  const SignalStep& step() const { return steps_[next_]; }

  // Whether every gate of the next step holds; if not, notes the one shut.
  bool gates_open() {
    const SignalStep& s = step();
    const std::string signal = "signal " + std::to_string(s.signal);
    if (!s.when_line.empty() && !line_seen_) return shut("the line '" + s.when_line + "'");
    if (s.when_caught || s.when_taken) {
      const SignalState state = signal_state(pid_);
      if (s.when_caught && (state.caught & bit_of(s.signal)) == 0) return shut("a handler for " + signal);
      if (s.when_taken && (state.pending & sent_) != 0) return shut("the signals sent before to be taken");
    }
    if (s.when && !s.when()) return shut(s.event.empty() ? "its event" : s.event);
    return true;
  }

  bool shut(std::string reason) {
    waiting_for_ = std::move(reason);
    return false;
  }

  pid_t pid_;
  const std::vector<SignalStep>& steps_;
  std::size_t next_ = 0;
  unsigned long long sent_ = 0;  // a bit for each signal sent so far
  bool line_seen_ = false;
  bool armed_ = false;
  Clock::time_point armed_at_;
  std::string waiting_for_;
};

enum class ReadResult { data, nothing, end };

// Reads one chunk of what is there and hands each completed line on.
ReadResult read_chunk(Stream& stream, SignalSchedule& schedule) {
  char buffer[4096];
  const ssize_t n = ::read(stream.fd, buffer, sizeof buffer);
  if (n < 0) return errno == EINTR || errno == EAGAIN ? ReadResult::nothing : ReadResult::end;
  if (n == 0) return ReadResult::end;
  stream.all->append(buffer, static_cast<std::size_t>(n));
  stream.partial.append(buffer, static_cast<std::size_t>(n));
  std::size_t end;
  while ((end = stream.partial.find('\n')) != std::string::npos) {
    schedule.on_line(std::string_view(stream.partial).substr(0, end));
    stream.partial.erase(0, end + 1);
  }
  return ReadResult::data;
}

int milliseconds_until(Clock::time_point t) {
  if (t == Clock::time_point::max()) return 50;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 50));
}

void record_status(int status, ProcessResult& result) {
  if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.term_signal = WTERMSIG(status);
  }
}

}  // namespace

ProcessResult run_process(const std::string& path, const ProcessOptions& options) {
  ProcessResult result;
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) {
    result.exit_status = 127;
    result.err = std::string("pipe: ") + std::strerror(errno);
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);

  const DefaultSignals attributes;

  std::vector<std::string> argv_strings{path};
  argv_strings.insert(argv_strings.end(), options.args.begin(), options.args.end());
  std::vector<std::string> env_strings = child_environment(options);
  std::vector<char*> argv = pointers_to(argv_strings);
  std::vector<char*> envp = pointers_to(env_strings);

  pid_t pid = 0;
  const int spawn_error =
      posix_spawn(&pid, path.c_str(), &actions, attributes.get(), argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (spawn_error != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    result.exit_status = 127;
    result.err = "cannot start " + path + ": " + std::strerror(spawn_error);
    return result;
  }

  const Clock::time_point give_up = Clock::now() + options.timeout;
  SignalSchedule schedule(pid, options.signals);
  Stream streams[2] = {{out_pipe[0], &result.out, {}}, {err_pipe[0], &result.err, {}}};
  bool open[2] = {true, true};
  int status = 0;
  bool ended = false;

  while (!ended) {
    schedule.fire_due();
    if (Clock::now() >= give_up) {
      ::kill(pid, SIGKILL);
      result.timed_out = true;
      ::waitpid(pid, &status, 0);
      for (int i = 0; i < 2; ++i) {
        // What is left in the pipes, without waiting for anyone else holding them.
        ::fcntl(streams[i].fd, F_SETFL, O_NONBLOCK);
        while (open[i] && read_chunk(streams[i], schedule) == ReadResult::data) {
        }
      }
      break;
    }
    pollfd fds[2];
    nfds_t count = 0;
    for (int i = 0; i < 2; ++i) {
      if (open[i]) fds[count++] = {streams[i].fd, POLLIN, 0};
    }
    const int wait_ms = milliseconds_until(std::min(schedule.next_deadline(), give_up));
    if (count == 0) {
      // Both streams closed: the child is ending or has detached its output.
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) ended = true;
      else ::usleep(static_cast<useconds_t>(std::max(wait_ms, 1)) * 1000U);
      continue;
    }
    if (::poll(fds, count, wait_ms) <= 0) continue;
    for (nfds_t k = 0; k < count; ++k) {
      if ((fds[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const int i = fds[k].fd == streams[0].fd ? 0 : 1;
      if (read_chunk(streams[i], schedule) == ReadResult::end) open[i] = false;
    }
  }
  for (auto& stream : streams) ::close(stream.fd);
  record_status(status, result);
  result.signals_sent = schedule.sent();
  result.never_came = schedule.never_came();
  return result;
}

std::function<bool()> file_exists(std::string path) {
  return [path = std::move(path)] {
    std::error_code error;
    return std::filesystem::exists(path, error);
  };
}

}  // namespace velmora::test_support
