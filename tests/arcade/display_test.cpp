/*
 * Runs calls on a plain Display inside capture_output and compares what each stream received.
 * Print has to write to standard output alone, while the drawing calls have to report on standard
 * error alone and return to the caller. Reports are mostly compared as whole strings, so spacing
 * and line ends count too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "captured_output.h"
#include <displays/displays.h>

namespace {

// Closing lines shared by the four drawing reports; each case supplies just its own first line.
const char* const derived_only =
    "         routine should only be called in a derived\n"
    "         class of the Display class.\n";

TEST(Display, PrintWritesTitleNameAndSize) {
  Display display("screen", 320, 200);
  auto shown = capture_output([&] { display.Print("Title line"); });
  EXPECT_EQ(shown.out,
            "Title line\n"
            "Display:\n"
            "   name: screen\n"
            "   width = 320, height = 200\n");
  EXPECT_EQ(shown.err, "");
}

TEST(Display, PrintWithoutTitleAndWithoutName) {
  Display display(nullptr, 1, 2);
  auto shown = capture_output([&] { display.Print(nullptr); });
  EXPECT_EQ(shown.out,
            "Display:\n"
            "   name: \n"
            "   width = 1, height = 2\n");
}

TEST(Display, KeepsItsOwnCopyOfTheName) {
  char name[] = "first";
  Display display(name, 10, 10);
  // Both words have five letters, so the new one fits the six-byte array; a Display that kept the
  // pointer would now print "later".
  std::strcpy(name, "later");
  auto shown = capture_output([&] { display.Print(nullptr); });
  EXPECT_NE(shown.out.find("   name: first\n"), std::string::npos);
}

TEST(Display, SizeIsStoredUnchecked) {
  Display display("d", 640, 480);
  EXPECT_EQ(display.width(), 640);
  EXPECT_EQ(display.height(), 480);
  EXPECT_EQ(display.colors(), 1);
  // The setters return the value just stored, and negative sizes pass through unchanged.
  EXPECT_EQ(display.width(-5), -5);
  EXPECT_EQ(display.height(-7), -7);
  EXPECT_EQ(display.width(), -5);
  EXPECT_EQ(display.height(), -7);
}

TEST(Display, DrawingOperationsOnlyReport) {
  Display display("d", 640, 480);
  struct Case {
    const char* first_line;
    void (*call)(Display&);
  };
  const Case cases[] = {
      {"Display::Clear() has been called.  The Clear()\n", [](Display& d) { d.Clear(); }},
      {"Display::Plot() has been called.  The Plot()\n", [](Display& d) { d.Plot(1, 2, 3); }},
      {"Display::Draw_Line() has been called.  This\n",
       [](Display& d) { d.Draw_Line(1, 2, 3, 4, 5); }},
      {"Display::Reserve() has been called.  This\n",
       [](Display& d) { EXPECT_EQ(d.Reserve(1, 2), 0); }},
  };
  for (const Case& c : cases) {
    auto shown = capture_output([&] { c.call(display); });
    EXPECT_EQ(shown.err, std::string(c.first_line) + derived_only);
    EXPECT_EQ(shown.out, "");
  }
}

}  // namespace
