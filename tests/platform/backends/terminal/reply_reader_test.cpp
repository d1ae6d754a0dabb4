/*
 * Plays the terminal's part to a ReplyReader: byte strings go in cut up as reads might cut them,
 * and the tests check which bytes come out as input, which answers are kept and which drawing they
 * lead to. The reader takes bytes for answers only between expect_answers and give_up, so
 * read_answers wraps the feeding in that pair. The tests about broken answers and a lone Esc make
 * the calls themselves, to look at the reader before the wait is over.
 */
#include "reply_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_choice.h"

namespace velmora::backends::terminal {
namespace {

// The span points into the string and copies nothing, so the string must outlive the feed call; a
// temporary made from a literal in the same expression does.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Feeds each read in turn while answers are due, then gives up waiting, as
// the backend does at its deadline; returns what was passed on.
std::string read_answers(ReplyReader& reader, const std::vector<std::string>& reads) {
  std::string passed;
  reader.expect_answers();
  for (const std::string& read : reads) reader.feed(bytes_of(read), passed);
  reader.give_up(passed);
  return passed;
}

const std::string kitty_answer = "\x1b_Gi=31;OK\x1b\\\x1b[?62;c";
const std::string xterm_answer = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
const std::string vt340_answer = "\x1b[?63;1;2;4;6;9;15;22c";

struct TerminalCase {
  const char* name;
  std::vector<std::string> reads;
  Drawing drawing;
};

const TerminalCase terminal_cases[] = {
    {"kitty", {kitty_answer}, Drawing::kitty},
    {"xterm", {xterm_answer}, Drawing::cells},
    {"xterm as a VT340", {vt340_answer}, Drawing::sixel},
    {"no answer", {}, Drawing::cells},
    {"kitty, a read for each byte", {}, Drawing::kitty},
    {"a VT340 whose answer is split after its ESC", {"\x1b", vt340_answer.substr(1)}, Drawing::sixel},
    {"kitty saying the query failed",
     {"\x1b_Gi=31;ENOTSUPPORTED:no direct transmission\x1b\\\x1b[?62;c"}, Drawing::cells},
    {"an answer for another image", {"\x1b_Gi=7;OK\x1b\\\x1b[?62;c"}, Drawing::cells},
    {"attributes cut short", {"\x1b[?63;4"}, Drawing::cells},
};

TEST(DrawingChoice, FollowsTheTerminalsAnswersAndNothingBecomesAKey) {
  for (TerminalCase c : terminal_cases) {
    // Only the kitty case with no reads is filled in here, one byte to a read; "no answer" has no
    // reads either but expects cells, and must stay empty. This is why the loop copies each case.
    if (c.reads.empty() && c.drawing == Drawing::kitty)
      for (const char byte : kitty_answer) c.reads.emplace_back(1, byte);
    ReplyReader reader;
    EXPECT_EQ(read_answers(reader, c.reads), "") << c.name;
    EXPECT_EQ(drawing_from_answers(reader), c.drawing) << c.name;
  }
}

TEST(DrawingChoice, KittysAnswerSplitAnywhereIsStillKitty) {
  // Both parts always hold at least one byte; among the cuts are those between an ESC and the
  // backslash or bracket after it.
  for (std::size_t split = 1; split < kitty_answer.size(); ++split) {
    ReplyReader reader;
    EXPECT_EQ(read_answers(reader, {kitty_answer.substr(0, split), kitty_answer.substr(split)}), "") << split;
    EXPECT_EQ(drawing_from_answers(reader), Drawing::kitty) << "split at " << split;
  }
}

TEST(ReplyReader, KeysAroundTheAnswersPassAsTheyCame) {
  ReplyReader reader;
  // The ESC that ends the second read belongs to the attributes in the third, so "w" passes
  // without it, while the ESC of the final "\x1bOP" starts a key and passes.
  EXPECT_EQ(read_answers(reader, {"q\x1b[A", "\x1b_Gi=31;OK\x1b\\w\x1b", "[?62;4cz\x1bOP"}), "q\x1b[Aw" "z\x1bOP");
  EXPECT_EQ(reader.device_attributes(), "?62;4");
  EXPECT_EQ(reader.graphics_answer(), "i=31;OK");
  EXPECT_EQ(reader.tally().held, 0u);
}

struct BrokenCase {
  const char* name;
  std::vector<std::string> reads;
  std::string passed;  // what follows the broken answer is input again
};

const BrokenCase broken_cases[] = {
    {"attributes that never end, then a key", {"\x1b[?62;4", "a"}, "a"},
    {"attributes broken off by a letter", {"\x1b[?62;4a"}, "a"},
    {"attributes broken off by an arrow key", {"\x1b[?62\x1b[B"}, "\x1b[B"},
    {"a graphics answer broken off by an arrow key", {"\x1b_Gi=31;O\x1b[A"}, "\x1b[A"},
    {"a graphics answer broken off by a control byte", {"\x1b_Gi=31\r"}, "\r"},
    {"attributes far too long", {"\x1b[?" + std::string(3000, '6') + "c", "x"}, "x"},
    {"a graphics answer far too long", {"\x1b_G" + std::string(3000, 'i') + "\x1b\\x"}, "x"},
};

TEST(ReplyReader, ABrokenAnswerIsDroppedAndWhatFollowsIsInput) {
  for (const BrokenCase& c : broken_cases) {
    ReplyReader reader;
    std::string passed;
    reader.expect_answers();
    // Without give_up at the end, the feeds alone must let the following input through.
    for (const std::string& read : c.reads) reader.feed(bytes_of(read), passed);
    EXPECT_EQ(passed, c.passed) << c.name;
    EXPECT_FALSE(reader.device_attributes()) << c.name;
    EXPECT_FALSE(reader.graphics_answer()) << c.name;
    std::size_t fed = 0;
    for (const std::string& read : c.reads) fed += read.size();
    const ReplyReader::Tally& t = reader.tally();
    // Each byte fed is in exactly one count: of the eight in "\x1b[?62;4a" one is passed, and the
    // other three counts must share seven.
    EXPECT_EQ(t.passed + t.dropped + t.in_answers + t.held, fed) << c.name;
  }
}

TEST(ReplyReader, AnAnswerUnfinishedAtTheDeadlineDoesNotSwallowTheNextKey) {
  ReplyReader reader;
  EXPECT_EQ(read_answers(reader, {"\x1b[?62;4"}), "");
  std::string passed;
  // Had the cut answer survived give_up, this digit would have continued it as "62;45" and been
  // lost as a key.
  reader.feed(bytes_of("5"), passed);
  EXPECT_EQ(passed, "5");
}

TEST(ReplyReader, AnEscAtTheEndOfAReadIsHeldOnlyWhileAnswersAreDue) {
  ReplyReader reader;
  std::string passed;
  reader.expect_answers();
  reader.feed(bytes_of("\x1b"), passed);
  EXPECT_EQ(passed, "");
  EXPECT_TRUE(reader.holding());
  reader.give_up(passed);
  EXPECT_EQ(passed, "\x1b") << "no answer came: the Esc key";
  passed.clear();
  // The wait is over, so the same byte now passes at once instead of being held.
  reader.feed(bytes_of("\x1b"), passed);
  EXPECT_EQ(passed, "\x1b");
}

}  // namespace
}  // namespace velmora::backends::terminal
