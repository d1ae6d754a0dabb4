// Sixel in a terminal that draws it: xterm as a VT340 on a private X server.
// The screenshot must show rockfield's rocks in their colours as real pixels
// (outlines one or two pixels wide, not cells), and a key must end the run
// with the terminal's settings as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "velmora/test_support/program_path.h"
#include "velmora/test_support/temp_dir.h"
#include "rockfield_in_emulator.h"
#include "x_display.h"
#include "xterm_session.h"

namespace velmora::terminal_test {
namespace {

TEST(SixelInXterm, ShowsTheRocksInTheirColorsAsRealPixels) {
  if (test_support::find_tool("xterm").empty()) GTEST_SKIP() << "xterm is not installed";
  test_support::XServer server;
  if (!server.failure().empty()) GTEST_SKIP() << server.failure();
  test_support::TempDir dir;
  const std::string script = write_rockfield_script(dir);
  const std::string title = "velmora sixel test";
  Xterm xterm(server.display(), title, {"-ti", "vt340", "-geometry", "120x40", "-fa", "Monospace", "-fs", "8"},
              script);
  ASSERT_TRUE(xterm.started());
  expect_rocks_then_a_clean_end(server.display(), title, dir);
}

}  // namespace
}  // namespace velmora::terminal_test
