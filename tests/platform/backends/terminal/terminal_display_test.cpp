// The programs and the probe in real terminals: tmux on a private socket with
// no DISPLAY. What they show is read back with capture-pane -e; the terminal's
// settings (stty -g) and screen must be as before whatever way a run ends.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "terminal_screen.h"
#include "tmux_session.h"
#include "velmora/core/palette.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/wait.h"

namespace velmora::terminal_test {
namespace {

using namespace std::chrono_literals;

// The terminal colour a classic colour number becomes: the terminal's own
// 16 (which put red before blue), or the colour itself in truecolour.
Color shown_as(int classic, bool truecolor = false) {
  static constexpr int index[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  if (!truecolor) return Color::indexed(index[classic]);
  const core::Rgb c = core::default_palette(16)[static_cast<std::size_t>(classic)];
  return Color::rgb(c.r, c.g, c.b);
}

std::vector<std::string> command(const char* name) { return {test_support::program_path(name)}; }
std::vector<std::string> probe() { return {TERMINAL_PROBE}; }

int count_shown(const Screen& screen, const std::vector<int>& classics) {
  int n = 0;
  for (const int c : classics) n += screen.shows(shown_as(c)) ? 1 : 0;
  return n;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines with text on them, trailing blanks dropped.
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

constexpr const char* default_line = "velmora: shown in the terminal because no display could be opened";

// The terminal is as it was: its settings, the normal screen with the cursor
// shown, and the text on it, followed only by the lines the run wrote (each
// given by its start).
enum class Rest { exact, any };

// With Rest::any, a crash report or the shell's word on how the program died
// may follow, and may scroll the screen: only the settings, the screen and
// the cursor are compared.
void expect_terminal_as_before(TmuxSession& session, const std::vector<std::string>& added = {},
                               Rest rest = Rest::exact) {
  EXPECT_EQ(session.settings_after(), session.settings_before()) << "stty -g differs";
  EXPECT_EQ(session.pane_format("#{alternate_on} #{cursor_flag}"), "0 1")
      << "the normal screen with the cursor shown";
  if (rest == Rest::any) return;
  std::vector<std::string> expected = text_lines(session.text_before());
  const std::vector<std::string> after = text_lines(session.text());
  ASSERT_EQ(after.size(), expected.size() + added.size()) << session.text();
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(after[i], expected[i]);
  for (std::size_t i = 0; i < added.size(); ++i)
    EXPECT_EQ(after[expected.size() + i].rfind(added[i], 0), 0u) << after[expected.size() + i];
}

// Starts a run and waits until its picture passes check.
template <typename Check>
std::optional<Screen> start_and_wait(TmuxSession& session, Check check) {
  session.begin();
  return session.wait_for_screen(check);
}

#define SKIP_WITHOUT_TMUX(session) \
  if (!(session).failure().empty()) GTEST_SKIP() << (session).failure()

// ---- The four programs, by default, where no display opens ----

struct ProgramCase {
  const char* program;
  std::vector<int> colors;  // classic colours of what it draws
  int at_least;              // how many of them must show at once
};

const ProgramCase program_cases[] = {
    {"rockfield", {9, 10, 12}, 3},         // the rocks of the three sizes
    {"lattice", {9, 13, 1, 8, 7, 5}, 3},   // the faces turned towards us
    {"tumble", {14}, 1},                   // the yellow square
    {"globe", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 6},  // the dots
};

class ProgramInTerminal : public ::testing::TestWithParam<std::tuple<ProgramCase, std::pair<int, int>>> {};

TEST_P(ProgramInTerminal, AppearsEndsOnAKeyAndLeavesTheTerminalAsItWas) {
  // References, not a structured binding: clang before 16 cannot capture one in a lambda.
  const ProgramCase& c = std::get<0>(GetParam());
  const std::pair<int, int>& size = std::get<1>(GetParam());
  TmuxSession session(size.first, size.second, command(c.program)[0], {});
  SKIP_WITHOUT_TMUX(session);
  const auto shown = start_and_wait(session, [&](const Screen& s) { return count_shown(s, c.colors) >= c.at_least; });
  ASSERT_TRUE(shown) << c.program << " never showed its colours:\n" << session.capture();
  ASSERT_TRUE(session.send_keys({"a"}));
  EXPECT_EQ(session.exit_status(), 0);
  expect_terminal_as_before(session, {default_line});
}

using Size = std::pair<int, int>;
const Size terminal_sizes[] = {{160, 50}, {80, 24}};

std::string program_case_name(const ::testing::TestParamInfo<std::tuple<ProgramCase, Size>>& param) {
  const ProgramCase& c = std::get<0>(param.param);
  const Size& size = std::get<1>(param.param);
  return std::string(c.program) + "_" + std::to_string(size.first) + "x" + std::to_string(size.second);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramInTerminal,
                         ::testing::Combine(::testing::ValuesIn(program_cases), ::testing::ValuesIn(terminal_sizes)),
                         program_case_name);

// ---- Every way out leaves the terminal as it was ----

struct SignalCase {
  const char* name;
  int signal;
  bool ends_by_it = false;  // restores, then dies by the signal
};

class SignalInTerminal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalInTerminal, EndsTheRunThroughItsEndSequence) {
  TmuxSession session(160, 50, command("globe")[0], {{"VELMORA_VIDEO", "terminal"}});
  SKIP_WITHOUT_TMUX(session);
  ASSERT_TRUE(start_and_wait(session, [](const Screen& s) { return s.colored_box().has_value(); }));
  const auto pid = session.pid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, GetParam().signal), 0);
  if (GetParam().ends_by_it) {
    const auto status = session.exit_status();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 128 + GetParam().signal) << "ended by its signal";
    expect_terminal_as_before(session, {}, Rest::any);
    return;
  }
  EXPECT_EQ(session.exit_status(), 0);
  expect_terminal_as_before(session);
}

// Every signal whose default ends the process: those a user or a system
// sends to ask for an end end the run as SIGTERM does; those of a fault
// restore the terminal and end by the signal.
INSTANTIATE_TEST_SUITE_P(Signals, SignalInTerminal,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP}, SignalCase{"SIGQUIT", SIGQUIT},
                                           SignalCase{"SIGUSR1", SIGUSR1}, SignalCase{"SIGUSR2", SIGUSR2},
                                           SignalCase{"SIGALRM", SIGALRM}, SignalCase{"SIGVTALRM", SIGVTALRM},
                                           SignalCase{"SIGPROF", SIGPROF}, SignalCase{"SIGXCPU", SIGXCPU},
                                           SignalCase{"SIGIO", SIGIO}, SignalCase{"SIGPWR", SIGPWR},
                                           SignalCase{"SIGRTMIN", SIGRTMIN}, SignalCase{"SIGTRAP", SIGTRAP, true},
                                           SignalCase{"SIGSYS", SIGSYS, true}),
                         [](const ::testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.name); });

// A file past its size limit and a pipe with no reader are failed writes:
// their signals alone end nothing, and a key still ends the run.
TEST(SignalInTerminal, OfAFailedWriteIsNoEnd) {
  TmuxSession session(160, 50, command("globe")[0], {{"VELMORA_VIDEO", "terminal"}});
  SKIP_WITHOUT_TMUX(session);
  ASSERT_TRUE(start_and_wait(session, [](const Screen& s) { return s.colored_box().has_value(); }));
  const auto pid = session.pid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, SIGXFSZ), 0);
  ASSERT_EQ(kill(*pid, SIGPIPE), 0);
  ASSERT_TRUE(session.send_keys({"a"}));
  EXPECT_EQ(session.exit_status(), 0);
  expect_terminal_as_before(session);
}

// A recording that outgrows the file size limit (ulimit -f) fails as a full
// disk does: the run goes on, its key ends it with the recording's status,
// the terminal as before and the failure told after the picture.
TEST(FileSizeLimitInTerminal, EndsAsAFailedRecordingWithTheTerminalAsItWas) {
  test_support::TempDir dir;
  const std::string gif = dir.file("big.gif");
  // Inherited by the tmux server this session starts, and so by the program
  // (with SIGXFSZ as it is here: its default action).
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = 50 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  TmuxSession session(160, 50, command("globe")[0], {{"VELMORA_VIDEO", "terminal"}, {"VELMORA_RECORD", gif}});
  setrlimit(RLIMIT_FSIZE, &before);
  SKIP_WITHOUT_TMUX(session);
  ASSERT_TRUE(start_and_wait(session, [](const Screen& s) { return s.colored_box().has_value(); }));
  // Frames are recorded as they are shown; the failure discards the temporary.
  const bool failed = test_support::wait_for([&] {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(), error))
      if (entry.path().filename().string().starts_with(".big.gif.tmp-")) return false;
    return true;
  });
  ASSERT_TRUE(failed) << "the animation never outgrew the limit";
  ASSERT_TRUE(session.send_keys({"a"}));
  EXPECT_EQ(session.exit_status(), 74);
  expect_terminal_as_before(session, {"velmora: VELMORA_RECORD: cannot write '" + gif + "': File too large"});
  EXPECT_FALSE(std::filesystem::exists(gif));
}

struct EndCase {
  const char* name;
  const char* key;  // what the probe does on it
  std::optional<int> status;       // nullopt: it dies by its signal
  std::vector<std::string> lines;  // what it leaves on the screen
  Rest rest = Rest::exact;
};

const EndCase end_cases[] = {
    {"key", "q", 0, {}},
    {"run_time_error", "e", 200, {"Runtime error 200 at tests/platform/backends/terminal/terminal_probe.cpp:"}},
    {"exit_deep_inside", "x", 3, {}},
    {"abort", "a", std::nullopt, {}, Rest::any},
    {"segmentation_fault", "s", std::nullopt, {}, Rest::any},
    {"stack_overflow", "o", std::nullopt, {}, Rest::any},
};

class EndInTerminal : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndInTerminal, LeavesTheTerminalAsItWas) {
  const EndCase& c = GetParam();
  TmuxSession session(80, 24, probe()[0], {{"VELMORA_VIDEO", "terminal"}});
  SKIP_WITHOUT_TMUX(session);
  ASSERT_TRUE(start_and_wait(session, [](const Screen& s) { return s.colored_box().has_value(); }));
  ASSERT_TRUE(session.send_keys({c.key}));
  const auto status = session.exit_status();
  ASSERT_TRUE(status);
  if (c.status) EXPECT_EQ(*status, *c.status);
  else EXPECT_GT(*status, 128) << "ended by its signal";
  expect_terminal_as_before(session, c.lines, c.rest);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndInTerminal, ::testing::ValuesIn(end_cases),
                         [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

TEST(TerminalErrors, AReportWhileShownAppearsAfterThePicture) {
  TmuxSession session(80, 24, probe()[0], {{"VELMORA_VIDEO", "terminal"}});
  SKIP_WITHOUT_TMUX(session);
  ASSERT_TRUE(start_and_wait(session, [](const Screen& s) { return s.colored_box().has_value(); }));
  ASSERT_TRUE(session.send_keys({"w"}));
  ASSERT_TRUE(session.send_keys({"q"}));
  EXPECT_EQ(session.exit_status(), 0);
  expect_terminal_as_before(session, {"terminal_probe: a report while shown"});
}

// ---- Keys ----

TEST(TerminalKeys, EveryKeyReachesTheProgramAsInTheWindow) {
  test_support::TempDir dir;
  const std::string keys_file = dir.file("keys");
  TmuxSession session(80, 24, probe()[0], {{"VELMORA_VIDEO", "terminal"}, {"PROBE_KEYS", keys_file}});
  SKIP_WITHOUT_TMUX(session);
  ASSERT_TRUE(start_and_wait(session, [](const Screen& s) { return s.colored_box().has_value(); }));
  const struct {
    const char* tmux_key;
    const char* getch;  // "ascii code"
  } keys[] = {
      {"a", "97 0"},    {"Z", "90 0"},    {"7", "55 0"},     {"Enter", "13 0"}, {"Tab", "9 0"},
      // Ctrl+C is a key: the run goes on to the keys after it.
      {"BSpace", "8 0"}, {"C-c", "3 0"},  {"C-a", "1 0"},    {"Up", "0 72"},    {"Down", "0 80"},
      {"Left", "0 75"}, {"Right", "0 77"}, {"Home", "0 71"}, {"End", "0 79"},   {"PPage", "0 73"},
      {"NPage", "0 81"}, {"IC", "0 82"},  {"DC", "0 83"},    {"F1", "0 59"},    {"F4", "0 62"},
      {"F5", "0 63"},   {"F10", "0 68"},  {"F12", "0 134"},  {"C-Up", "0 141"}, {"M-x", "0 45"},
      {"BTab", "0 15"}, {"Escape", "27 0"},
  };
  std::string expected;
  for (const auto& key : keys) {
    ASSERT_TRUE(session.send_keys({key.tmux_key}));
    expected += std::string(key.getch) + "\n";
    // One at a time, so that Esc is never read together with the next key.
    test_support::wait_for([&] { return read_file(keys_file) == expected; });
    if (std::string(key.getch) == "27 0") break;
    ASSERT_EQ(read_file(keys_file), expected) << "after " << key.tmux_key;
  }
  EXPECT_EQ(session.exit_status(), 0);
  EXPECT_EQ(read_file(keys_file), expected);
}

// ---- The picture ----

struct FitCase {
  const char* adapter;
  int columns, rows;
  Screen::Box expected;
};

// 640 x 480 and 640 x 350 are both 4:3 on their monitors; a cell is about
// twice as tall as wide and holds two pixel rows.
const FitCase fit_cases[] = {
    {"ega", 160, 50, {13, 0, 133, 50}},
    {"ega", 80, 24, {8, 0, 64, 24}},
    {"vga", 160, 50, {13, 0, 133, 50}},
    {"vga", 80, 50, {0, 10, 80, 30}},
};

class PictureShape : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureShape, FitsAsFourToThreeCentredOnBlack) {
  const FitCase& c = GetParam();
  TmuxSession session(c.columns, c.rows, probe()[0],
                      {{"VELMORA_VIDEO", "terminal"}, {"VELMORA_ADAPTER", c.adapter}, {"PROBE_PICTURE", "fill"}});
  SKIP_WITHOUT_TMUX(session);
  const auto shown = start_and_wait(session, [&](const Screen& s) { return s.colored_box() == c.expected; });
  EXPECT_TRUE(shown) << session.capture();
  // While it shows: the alternate screen, no cursor, and keys raw and unechoed.
  EXPECT_EQ(session.pane_format("#{alternate_on} #{cursor_flag}"), "1 0");
  test_support::ProcessOptions stty;
  stty.args = {"-F", session.pane_format("#{pane_tty}"), "-a"};
  const std::string mode = test_support::run_process("/bin/stty", stty).out;
  std::set<std::string> words;
  std::istringstream in(mode);
  for (std::string word; in >> word;) words.insert(word);
  for (const char* flag : {"-icanon", "-echo", "-isig", "-ixon", "-icrnl"})
    EXPECT_TRUE(words.count(flag)) << flag << " in " << mode;
  if (shown) {
    // Every cell inside is white, both halves.
    for (int row = c.expected.row; row < c.expected.row + c.expected.rows; ++row)
      for (int column = c.expected.column; column < c.expected.column + c.expected.columns; ++column)
        ASSERT_EQ(shown->at(column, row).top(), shown_as(15)) << column << "," << row;
  }
  session.send_keys({"q"});
  EXPECT_EQ(session.exit_status(), 0);
}

std::string fit_case_name(const ::testing::TestParamInfo<FitCase>& param) {
  return std::string(param.param.adapter) + "_" + std::to_string(param.param.columns) + "x" +
         std::to_string(param.param.rows);
}

INSTANTIATE_TEST_SUITE_P(Fits, PictureShape, ::testing::ValuesIn(fit_cases), fit_case_name);

TEST(PictureShape, TumbleStaysInsideItsFourToThreeArea) {
  TmuxSession session(160, 50, command("tumble")[0], {{"VELMORA_VIDEO", "terminal"}});
  SKIP_WITHOUT_TMUX(session);
  const auto shown = start_and_wait(session, [](const Screen& s) { return s.shows(shown_as(14)); });
  ASSERT_TRUE(shown) << session.capture();
  const auto box = shown->colored_box();
  ASSERT_TRUE(box);
  EXPECT_GE(box->column, 13);
  EXPECT_LE(box->column + box->columns, 13 + 133);
  session.send_keys({"q"});
  EXPECT_EQ(session.exit_status(), 0);
}

TEST(PictureShape, AResizeRefitsThePicture) {
  TmuxSession session(160, 50, probe()[0],
                      {{"VELMORA_VIDEO", "terminal"}, {"VELMORA_ADAPTER", "ega"}, {"PROBE_PICTURE", "fill"}});
  SKIP_WITHOUT_TMUX(session);
  ASSERT_TRUE(start_and_wait(session, [](const Screen& s) { return s.colored_box() == Screen::Box{13, 0, 133, 50}; }));
  ASSERT_TRUE(session.resize(120, 40));
  const Screen::Box refitted{6, 0, 107, 40};
  EXPECT_TRUE(session.wait_for_screen([&](const Screen& s) { return s.colored_box() == refitted; }))
      << session.capture();
  ASSERT_TRUE(session.resize(80, 50));
  EXPECT_TRUE(session.wait_for_screen([](const Screen& s) { return s.colored_box() == Screen::Box{0, 10, 80, 30}; }))
      << session.capture();
  session.send_keys({"q"});
  EXPECT_EQ(session.exit_status(), 0);
}

// Sixteen stripes of 40 pixels; the cell in the middle of each shows its
// colour in both halves, in either colour depth.
class PictureColors : public ::testing::TestWithParam<bool> {};

TEST_P(PictureColors, EveryColorIsTheClassicOne) {
  const bool truecolor = GetParam();
  Environment env{{"VELMORA_VIDEO", "terminal"}, {"PROBE_PICTURE", "stripes"}};
  env.emplace_back("COLORTERM", truecolor ? "truecolor" : "");
  TmuxSession session(160, 50, probe()[0], env);
  SKIP_WITHOUT_TMUX(session);
  const auto shown = start_and_wait(session, [&](const Screen& s) { return s.shows(shown_as(15, truecolor)); });
  ASSERT_TRUE(shown) << session.capture();
  for (int stripe = 0; stripe < 16; ++stripe) {
    const int column = 13 + (40 * stripe + 20) * 133 / 640;
    EXPECT_EQ(shown->at(column, 25).top(), shown_as(stripe, truecolor))
        << "stripe " << stripe << ": " << describe(shown->at(column, 25).top());
    EXPECT_EQ(shown->at(column, 25).bottom(), shown_as(stripe, truecolor)) << "stripe " << stripe;
  }
  session.send_keys({"q"});
  EXPECT_EQ(session.exit_status(), 0);
}

std::string depth_name(const ::testing::TestParamInfo<bool>& param) {
  return param.param ? "truecolor" : "indexed";
}

INSTANTIATE_TEST_SUITE_P(Depths, PictureColors, ::testing::Values(false, true), depth_name);

TEST(PictureDetail, ALineOnePixelHighShowsAllTheWayAcross) {
  TmuxSession session(160, 50, probe()[0], {{"VELMORA_VIDEO", "terminal"}, {"PROBE_PICTURE", "line"}});
  SKIP_WITHOUT_TMUX(session);
  // 480 rows in 100 half cells: row 240 is the upper half of cell row 25.
  const auto shown = start_and_wait(session, [](const Screen& s) { return s.colored_box().has_value(); });
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->colored_box(), (Screen::Box{13, 25, 133, 1}));
  for (int column = 13; column < 13 + 133; ++column) {
    ASSERT_EQ(shown->at(column, 25).top(), shown_as(14)) << column;
    ASSERT_EQ(shown->at(column, 25).bottom(), shown_as(0)) << column;
  }
  session.send_keys({"q"});
  EXPECT_EQ(session.exit_status(), 0);
}

// ---- The default ----

TEST(TerminalDefault, WithStandardOutputInAFileItDoesNotShowInTheTerminal) {
  test_support::TempDir dir;
  const std::string out = dir.file("out");
  // Standard input is the terminal, standard output a file.
  TmuxSession session(80, 24, command("globe")[0], {}, out);
  SKIP_WITHOUT_TMUX(session);
  session.begin();
  EXPECT_EQ(session.exit_status(), 1);
  const std::string said = session.text() + read_file(out);
  EXPECT_NE(said.find("velmora: no window could be opened"), std::string::npos) << said;
  EXPECT_EQ(said.find("shown in the terminal"), std::string::npos) << said;
  EXPECT_EQ(session.settings_after(), session.settings_before());
}

TEST(TerminalDefault, AWindowAskedForIsNotReplaced) {
  // VELMORA_VIDEO=window said where to show: no display is an error even in
  // a terminal.
#ifndef VELMORA_TEST_WINDOW_BUILT
  GTEST_SKIP() << "this build has no window backend";
#endif
  TmuxSession session(80, 24, command("globe")[0], {{"VELMORA_VIDEO", "window"}});
  SKIP_WITHOUT_TMUX(session);
  session.begin();
  EXPECT_EQ(session.exit_status(), 1);
  const std::string said = session.text();
  EXPECT_NE(said.find("velmora: no window could be opened"), std::string::npos) << said;
  EXPECT_EQ(said.find("shown in the terminal"), std::string::npos) << said;
  EXPECT_EQ(session.settings_after(), session.settings_before());
}

TEST(TerminalDefault, WithoutATerminalTheNoDisplayMessageAndStatusOne) {
  // stdin from /dev/null, stdout a pipe: neither is a terminal.
  test_support::ProcessOptions options;
  options.timeout = 60s;
  const auto result = test_support::run_process(test_support::program_path("globe"), options);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE((result.out + result.err).find("velmora: no window could be opened"), std::string::npos)
      << result.out << result.err;
  EXPECT_EQ(result.err.find("shown in the terminal"), std::string::npos);
}

}  // namespace
}  // namespace velmora::terminal_test
