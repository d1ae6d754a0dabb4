// Every setting given garbage: the program stops before it opens graphics,
// with one line naming the setting, the value and what is accepted, and
// status 2; it writes nothing else and creates no file.
#include <gtest/gtest.h>

#include "program_run.h"
#include "velmora/test_support/temp_dir.h"

namespace velmora::faults {
namespace {

#if defined(VELMORA_TEST_WINDOW_BUILT) && defined(VELMORA_TEST_TERMINAL_BUILT)
// Exactly one of these four lists is compiled in, chosen by the same two build macros. The test
// compares the whole error line, so the wording and order here must match what the program prints
// for that build.
constexpr const char* video_names = "headless, window or terminal";
#elif defined(VELMORA_TEST_WINDOW_BUILT)
constexpr const char* video_names = "headless or window";
#elif defined(VELMORA_TEST_TERMINAL_BUILT)
constexpr const char* video_names = "headless or terminal";
#else
constexpr const char* video_names = "headless";
#endif

#ifdef VELMORA_TEST_MP4_BUILT
// A std::string, not a character pointer, so that the rows of garbage can join it to a literal
// with +. The %04d is plain text here; nothing formats it.
const std::string record_kinds =
    "accepted: FILE.png (the last frame), FILE.gif (an animation), FILE.mp4 (a video) or a numbered name "
    "such as frames/%04d.png (every frame, from 0)";
#else
const std::string record_kinds =
    "accepted: FILE.png (the last frame), FILE.gif (an animation) or a numbered name such as "
    "frames/%04d.png (every frame, from 0)";
#endif

// In value and message, '@' stands for the test's own empty folder.
struct Garbage {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores.
  const char* name;
  const char* variable;
  std::string value;
  std::string message;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name for a parameter
// instead of its raw bytes.
void PrintTo(const Garbage& g, std::ostream* out) { *out << g.name; }

std::string in_folder(std::string text, const std::string& folder) {
  // The search resumes after the inserted folder, so an '@' within the folder's own path is never
  // expanded again, which could loop for ever. With the folder /tmp/a, "@/run.bmp" becomes
  // "/tmp/a/run.bmp" and the next search starts at 6.
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size())) {
    text.replace(at, 1, folder);
  }
  return text;
}

// Must stay below record_kinds: these rows are built at start-up in order of definition and copy
// its text. Messages leave out the "velmora: " prefix and the newline, which the test adds.
const Garbage garbage[] = {
    {"video", "VELMORA_VIDEO", "tv", std::string("VELMORA_VIDEO: 'tv' is not accepted; give ") + video_names},
    {"adapter", "VELMORA_ADAPTER", "VGA",
     "VELMORA_ADAPTER: 'VGA' is not accepted; give cga, ega, ibm8514, herc, att, vga, pc3270 or none"},
    {"fps", "VELMORA_FPS", "-1",
     "VELMORA_FPS: '-1' is not accepted; give a whole number of frames a second, 0 or more (0: never wait)"},
    {"frames", "VELMORA_FRAMES", "1e3",
     "VELMORA_FRAMES: '1e3' is not accepted; give a whole number of frames to show, 0 or more"},
    {"seed", "VELMORA_SEED", "99999999999999999999",
     "VELMORA_SEED: '99999999999999999999' is not accepted; give a whole number of seconds, 0 or more"},
    {"scale", "VELMORA_SCALE", "17",
     "VELMORA_SCALE: '17' is not accepted; give a whole number of window pixels per screen pixel from 1 "
     "to 16 (0: the largest that fits)"},
    {"fullscreen", "VELMORA_FULLSCREEN", "yes",
     "VELMORA_FULLSCREEN: 'yes' is not accepted; give 0 (a window) or 1 (the whole screen)"},
    {"aspect", "VELMORA_ASPECT", " 1",
     "VELMORA_ASPECT: ' 1' is not accepted; give 1 (pixels in the shape they had on their monitor) or 0 "
     "(square pixels)"},
    // Control bytes are shown as escapes: the line stays one line and the
    // terminal is left alone.
    {"fps_control_bytes", "VELMORA_FPS", "6\n0\x1b[2J\x7f",
     "VELMORA_FPS: '6\\n0\\x1b[2J\\x7f' is not accepted; give a whole number of frames a second, 0 or more "
     "(0: never wait)"},
    {"record_control_bytes", "VELMORA_RECORD", "@/run\r.bmp",
     "VELMORA_RECORD='@/run\\r.bmp': unknown kind of file; " + record_kinds},
    {"record_kind", "VELMORA_RECORD", "@/run.bmp", "VELMORA_RECORD='@/run.bmp': unknown kind of file; " + record_kinds},
    {"record_empty", "VELMORA_RECORD", "", "VELMORA_RECORD='': no file named; " + record_kinds},
    {"record_two_numbers", "VELMORA_RECORD", "@/f%d_%d.png",
     "VELMORA_RECORD='@/f%d_%d.png': more than one '%' in the name; " + record_kinds},
};

class BadSetting : public ::testing::TestWithParam<Garbage> {};

TEST_P(BadSetting, StopsWithItsLineAndStatus2) {
  const Garbage& g = GetParam();
  test_support::TempDir dir;
  // The same folder goes into the value and the expected message, so the path the program echoes
  // can be compared exactly.
  const auto r = run_program("globe", {{g.variable, in_folder(g.value, dir.path().string())}});
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err, "velmora: " + in_folder(g.message, dir.path().string()) + "\n");
  EXPECT_EQ(r.out, "");
  // Rows with '@' in their value aim the recording at this folder, so a file begun before the
  // refusal would show up here.
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{});
}

// Names each case after its row, as in EverySetting/BadSetting.StopsWithItsLineAndStatus2/fps, so
// one setting can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(EverySetting, BadSetting, ::testing::ValuesIn(garbage),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velmora::faults
