// No kit and not the core waits for the surface: the browser build counts on it.
#include <gtest/gtest.h>

#include <fstream>

#include "velmora/test_support/temp_dir.h"
#include "waiting_calls.h"

namespace velmora::architecture {
namespace {

TEST(WaitingCalls, AreFoundByFileAndLineButNotInComments) {
  const test_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "deep");
  std::ofstream(dir.file("deep/loop.cpp")) << "void f() {\n  // delay(10) here once\n  while (!kbhit ()) step();\n}\n";
  std::ofstream(dir.file("pause.h")) << "inline void g() { delay(5); }\n";
  // A real call, but the extension is neither .cpp nor .h.
  std::ofstream(dir.file("notes.txt")) << "getch();\n";
  // Longer names that contain delay and getch are not calls of them.
  std::ofstream(dir.file("names.cpp")) << "int delayed(int); int my_getch_count;\n";
  EXPECT_EQ(waiting_calls(dir.path()),
            (std::vector<std::string>{dir.file("deep/loop.cpp") + ":3", dir.file("pause.h") + ":1"}));
}

TEST(WaitingCalls, NoneInTheKitsOrTheCore) {
  for (const char* folder : {"arcade", "basics", "solids", "tiles", "platform/core"}) {
    const std::filesystem::path path = std::filesystem::path(VELMORA_SOURCE_DIR) / folder;
    // Names the folder that is gone, where the directory iterator in waiting_calls would throw.
    ASSERT_TRUE(std::filesystem::is_directory(path)) << path;
    EXPECT_EQ(waiting_calls(path), std::vector<std::string>{}) << folder;
  }
}

}  // namespace
}  // namespace velmora::architecture
