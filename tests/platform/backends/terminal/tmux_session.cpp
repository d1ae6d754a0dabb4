/*
 * Runs a program in a detached tmux session and steers it through files in a temporary folder. The
 * constructor writes run.sh and starts it; the script saves the terminal's settings, prints ready
 * and polls for the file go, which begin() creates. From then on the script leaves pid, after and
 * status in that folder for the getters to read, while questions about the pane go to tmux, one
 * client process per call. Without begin(), pid() and exit_status() only wait until their guard
 * runs out.
 */
#include "tmux_session.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "velmora/test_support/process.h"

extern char** environ;

namespace velmora::terminal_test {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, which pid() relies on while it polls.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Single quotes for the shell.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    // Nothing can be escaped inside single quotes, so each one closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

}  // namespace

std::string tmux_path() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const std::string path = std::string(dir) + "/tmux";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// The socket name is built from dir_, so dir_ must stay declared before socket_. Nothing is thrown
// for a tmux that is missing or does not start: failure_ says why.
TmuxSession::TmuxSession(int columns, int rows, const std::string& program, const Environment& env,
                         const std::string& output_to)
    : socket_("velmora-" + std::to_string(getpid()) + "-" +
              dir_.path().filename().string()),
      columns_(columns),
      rows_(rows) {
  if (tmux_path().empty()) {
    failure_ = "tmux is not installed";
    return;
  }
  const std::filesystem::path d = dir_.path();
  std::string exports;
  // Values are quoted but names are not, so a name must be a valid shell identifier. These lines
  // follow the loop that unsets VELMORA_*, which would otherwise wipe them.
  for (const auto& [name, value] : env) exports += "export " + name + "=" + quoted(value) + "\n";
  // The terminal's settings around the program; the pid is the program's own
  // because the inner shell execs it.
  const std::string script =
      "unset DISPLAY WAYLAND_DISPLAY\n"
      "for v in $(env | sed -n 's/^\\(VELMORA_[A-Za-z0-9_]*\\)=.*/\\1/p'); do unset \"$v\"; done\n" +
      exports +
      "stty -g > " + quoted((d / "before").string()) + "\n"
      "printf 'ready\\n'\n"
      "while [ ! -e " + quoted((d / "go").string()) + " ]; do sleep 0.05; done\n"
      "sh -c 'echo $$ > \"$1\"; shift; exec \"$@\"' sh " + quoted((d / "pid").string()) + " " +
      quoted(program) + (output_to.empty() ? "" : " > " + quoted(output_to)) + "\n"
      "status=$?\n"
      "stty -g > " + quoted((d / "after").string()) + "\n"
      "echo $status > " + quoted((d / "status.new").string()) + "\n"
      "mv " + quoted((d / "status.new").string()) + " " + quoted((d / "status").string()) + "\n"
      "exec sleep 3600\n";
  // The temporary stream closes at the end of this statement, so the script is complete before
  // tmux runs it.
  std::ofstream(d / "run.sh") << script;
  if (!tmux({"-f", "/dev/null", "new-session", "-d", "-s", "test", "-x", std::to_string(columns), "-y",
             std::to_string(rows), "sh " + quoted((d / "run.sh").string())})) {
    failure_ = "tmux new-session failed";
    return;
  }
  // The status line would take a row from the pane; the manual size then holds with no client
  // attached.
  tmux({"set-option", "-t", "test", "-g", "status", "off"});
  tmux({"set-option", "-g", "window-size", "manual"});
  tmux({"resize-window", "-t", "test", "-x", std::to_string(columns), "-y", std::to_string(rows)});
  const bool ready = test_support::wait_for(
      [&] { return std::filesystem::exists(d / "before") && text().find("ready") != std::string::npos; });
  if (!ready) failure_ = "the shell in tmux never became ready";
  // Taken while the script still polls for go, so nothing of the program is on it.
  text_before_ = text();
}

TmuxSession::~TmuxSession() {
  // Runs before dir_ is destroyed, and also ends the sleep that keeps the pane open after the
  // program.
  if (!tmux_path().empty()) tmux({"kill-server"});
}

void TmuxSession::begin() { std::ofstream(dir_.path() / "go") << "go\n"; }

std::optional<std::string> TmuxSession::tmux(std::vector<std::string> args) const {
  test_support::ProcessOptions options;
  options.args = {"-L", socket_};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.timeout = 20s;
  // The tests' own tmux, never one the developer runs.
  options.env = {{"TMUX", ""}};
  test_support::ProcessResult result = test_support::run_process(tmux_path(), options);
  // An empty string is a success with no output; nullopt means that tmux itself failed.
  if (result.exit_status != 0) return std::nullopt;
  return result.out;
}

bool TmuxSession::send_keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"send-keys", "-t", "test"};
  args.insert(args.end(), keys.begin(), keys.end());
  return tmux(args).has_value();
}

bool TmuxSession::resize(int columns, int rows) {
  // Stored even if tmux refuses, and screen() parses the next capture with these numbers.
  columns_ = columns;
  rows_ = rows;
  return tmux({"resize-window", "-t", "test", "-x", std::to_string(columns), "-y", std::to_string(rows)})
      .has_value();
}

std::string TmuxSession::capture() const {
  // -N keeps trailing spaces, which may carry a background colour.
  return tmux({"capture-pane", "-p", "-e", "-N", "-t", "test"}).value_or("");
}

std::string TmuxSession::text() const {
  return tmux({"capture-pane", "-p", "-J", "-t", "test"}).value_or("");
}

std::string TmuxSession::pane_format(const std::string& format) const {
  return trimmed(tmux({"display-message", "-p", "-t", "test", format}).value_or(""));
}

Screen TmuxSession::screen() const { return parse_capture(capture(), columns_, rows_); }

std::optional<int> TmuxSession::pid() {
  const auto file = dir_.path() / "pid";
  // The shell creates the file before echo fills it, so the wait is for content: stoi throws on an
  // empty string.
  if (!test_support::wait_for([&] { return !trimmed(read_file(file)).empty(); })) return std::nullopt;
  return std::stoi(trimmed(read_file(file)));
}

std::optional<int> TmuxSession::exit_status(std::chrono::milliseconds guard) {
  const auto file = dir_.path() / "status";
  // Existence is enough here, because the script moves status into place already written.
  if (!test_support::wait_for([&] { return std::filesystem::exists(file); }, guard)) return std::nullopt;
  return std::stoi(trimmed(read_file(file)));
}

std::string TmuxSession::settings_before() const { return trimmed(read_file(dir_.path() / "before")); }
// Does not wait: call exit_status() first, since the script writes after before status.
std::string TmuxSession::settings_after() const { return trimmed(read_file(dir_.path() / "after")); }

}  // namespace velmora::terminal_test
