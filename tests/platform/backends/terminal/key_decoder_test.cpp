/*
 * Raw terminal bytes go through a KeyDecoder and come back as pairs of ascii and code, which the
 * tests compare with what is expected. The table gives each case a decoder of its own, while the
 * later tests use one decoder over several calls, to check what it holds between them: an
 * unfinished sequence, the picture keys and the terminal's answer.
 */
#include "key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::backends::terminal {
namespace {

struct KeyCase {
  const char* name;
  std::string bytes;
  // Ordinary characters have code 0 and the other keys have ascii 0; an empty list means that the
  // bytes must give no key at all.
  std::vector<std::pair<int, int>> keys;  // ascii, code
};

// The number after the semicolon is the modifier, one more than the sum of Shift 1, Alt 2 and Ctrl
// 4: "1;5A" is Ctrl+Up, 141 instead of 72. Ctrl+2 is built by length because a plain literal would
// end at its zero byte.
const KeyCase key_cases[] = {
    {"a letter", "a", {{'a', 0}}},
    {"two keys in one read", "aZ", {{'a', 0}, {'Z', 0}}},
    {"a digit", "7", {{'7', 0}}},
    {"Enter", "\r", {{13, 0}}},
    {"Ctrl+Enter", "\n", {{10, 0}}},
    {"Backspace", "\x7f", {{8, 0}}},
    {"Tab", "\t", {{9, 0}}},
    {"Ctrl+C is a key", "\x03", {{3, 0}}},
    {"Ctrl+Z is a key", "\x1a", {{26, 0}}},
    {"Ctrl+2", std::string(1, '\0'), {{0, 3}}},
    {"Esc alone", "\x1b", {{27, 0}}},
    {"Esc then an arrow", "\x1b\x1b[A", {{27, 0}, {0, 72}}},
    {"Up", "\x1b[A", {{0, 72}}},
    {"Down", "\x1b[B", {{0, 80}}},
    {"Right", "\x1b[C", {{0, 77}}},
    {"Left", "\x1b[D", {{0, 75}}},
    {"Up in application mode", "\x1bOA", {{0, 72}}},
    {"Ctrl+Up", "\x1b[1;5A", {{0, 141}}},
    {"Alt+Left", "\x1b[1;3D", {{0, 155}}},
    {"Shift+Up is Up", "\x1b[1;2A", {{0, 72}}},
    {"Home", "\x1b[H", {{0, 71}}},
    {"End", "\x1b[F", {{0, 79}}},
    {"Home as 1~", "\x1b[1~", {{0, 71}}},
    {"Insert", "\x1b[2~", {{0, 82}}},
    {"Delete", "\x1b[3~", {{0, 83}}},
    {"Page Up", "\x1b[5~", {{0, 73}}},
    {"Page Down", "\x1b[6~", {{0, 81}}},
    {"Ctrl+Page Down", "\x1b[6;5~", {{0, 118}}},
    {"F1", "\x1bOP", {{0, 59}}},
    {"F4", "\x1bOS", {{0, 62}}},
    {"F1 on the console", "\x1b[[A", {{0, 59}}},
    {"F5", "\x1b[15~", {{0, 63}}},
    {"F6", "\x1b[17~", {{0, 64}}},
    {"F10", "\x1b[21~", {{0, 68}}},
    {"F11", "\x1b[23~", {{0, 133}}},
    {"F12", "\x1b[24~", {{0, 134}}},
    {"Shift+F1", "\x1b[1;2P", {{0, 84}}},
    {"Ctrl+F5 is the screenshot's", "\x1b[15;5~", {}},
    {"Ctrl+F6 is the recording's", "\x1b[17;5~", {}},
    {"Ctrl+F7", "\x1b[18;5~", {{0, 100}}},
    {"Alt+F12", "\x1b[24;3~", {{0, 140}}},
    {"Shift+Tab", "\x1b[Z", {{0, 15}}},
    {"Alt+X", "\x1bx", {{0, 45}}},
    {"Alt+1", "\x1b" "1", {{0, 120}}},
    {"Alt+Backspace", "\x1b\x7f", {{0, 14}}},
    {"a character the keyboard never had", "\xC3\xA9", {}},
    {"a paste bracket", "\x1b[200~", {}},
    {"the terminal's answer is no key", "\x1b[?62;4c", {}},
};

// Picture keys and the terminal's answer are not in the result; they stay in the decoder, to be
// asked for afterwards.
std::vector<std::pair<int, int>> decode(KeyDecoder& decoder, const std::string& bytes) {
  std::vector<core::Key> keys;
  decoder.feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, keys);
  std::vector<std::pair<int, int>> out;
  for (const core::Key& key : keys) out.emplace_back(key.ascii, key.code);
  return out;
}

TEST(KeyDecoder, EveryKeyAsGetchGivesIt) {
  for (const KeyCase& c : key_cases) {
    KeyDecoder decoder;
    EXPECT_EQ(decode(decoder, c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoder, ASequenceSplitOverTwoReadsIsOneKey) {
  KeyDecoder decoder;
  // Unlike a lone Esc, this start must give nothing yet. If it were forgotten, the next read would
  // give the letters 5 and A instead of Ctrl+Up.
  EXPECT_TRUE(decode(decoder, "\x1b[1;").empty());
  EXPECT_EQ(decode(decoder, "5A"), (std::vector<std::pair<int, int>>{{0, 141}}));
}

TEST(KeyDecoder, ThePictureKeysAreToldApart) {
  // Modifier 7 is Ctrl+Alt. Plain F5 and F6 and Alt+F5 are no picture keys, and a repeated one is
  // reported twice, not merged.
  const std::pair<std::string, std::vector<PictureKey>> cases[] = {
      {"\x1b[15;5~", {PictureKey::screenshot}},
      {"\x1b[15;7~", {PictureKey::record}},
      {"\x1b[17;5~", {PictureKey::record}},
      {"\x1b[15~\x1b[15;3~\x1b[17~", {}},
      {"a\x1b[15;7~b\x1b[15;7~", {PictureKey::record, PictureKey::record}},
  };
  for (const auto& [bytes, expected] : cases) {
    KeyDecoder decoder;
    decode(decoder, bytes);
    EXPECT_EQ(decoder.take_picture_keys(), expected) << bytes.substr(1);
    // Taking the list also empties it, so one press cannot be acted on twice.
    EXPECT_TRUE(decoder.take_picture_keys().empty());
  }
}

TEST(KeyDecoder, KeepsTheTerminalsAnswer) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.answered());
  // The answer comes between two typed keys: both must survive, and it is kept without its leading
  // "\x1b[" and its final c.
  EXPECT_EQ(decode(decoder, "q\x1b[?62;4;6cw"), (std::vector<std::pair<int, int>>{{'q', 0}, {'w', 0}}));
  EXPECT_TRUE(decoder.answered());
  EXPECT_EQ(decoder.device_attributes(), "?62;4;6");
}

}  // namespace
}  // namespace velmora::backends::terminal
