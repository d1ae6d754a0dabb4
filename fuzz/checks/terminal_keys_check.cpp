// The terminal's key decoder, two ways. Raw bytes in reads of any length:
// every byte becomes a key, is dropped or waits (and what waits stays small);
// how the bytes are split into reads changes no key, as long as no read ends
// on an ESC that more bytes follow (that one is the Esc key by design). And
// a stream made of the sequences terminals send for keys, answers and
// characters the keyboard never had: exactly the keys of those sequences, in
// order.
#include <algorithm>
#include <string>
#include <vector>

#include "key_decoder.h"
#include "velmora/fuzz/byte_reader.h"
#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {
namespace {

using backends::terminal::KeyDecoder;

constexpr std::uint8_t escape = 0x1B;

std::string describe(const std::vector<core::Key>& keys) {
  std::string text;
  for (const core::Key& key : keys) text += "(" + std::to_string(key.ascii) + "," + std::to_string(key.code) + ")";
  return text;
}

bool same(const std::vector<core::Key>& a, const std::vector<core::Key>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](core::Key x, core::Key y) {
    return x.ascii == y.ascii && x.code == y.code;
  });
}

// keys and total are all the decoder gave and was given.
Finding fed(KeyDecoder& decoder, const std::string& read, std::vector<core::Key>& keys, std::size_t& total) {
  decoder.feed({reinterpret_cast<const std::uint8_t*>(read.data()), read.size()}, keys);
  total += read.size();
  const KeyDecoder::Tally& t = decoder.tally();
  if (t.keyed + t.dropped + decoder.pending() != total)
    return "bytes unaccounted for: " + std::to_string(total) + " fed, " + std::to_string(t.keyed) + " keyed, " +
           std::to_string(t.dropped) + " dropped, " + std::to_string(decoder.pending()) + " waiting";
  if (decoder.pending() > KeyDecoder::longest_sequence)
    return std::to_string(decoder.pending()) + " bytes kept waiting";
  if (keys.size() > t.keyed) return "more keys than bytes that made keys";
  return std::nullopt;
}

// Reads of up to 64 bytes; a read that ends on an ESC takes the next one in.
std::vector<std::string> raw_reads(ByteReader& in) {
  std::vector<std::string> reads;
  while (!in.empty()) {
    const std::string_view read = in.text(static_cast<std::size_t>(in.small_below(64)) + 1);
    if (!reads.empty() && !reads.back().empty() && static_cast<std::uint8_t>(reads.back().back()) == escape)
      reads.back() += read;
    else
      reads.emplace_back(read);
  }
  return reads;
}

Finding check_raw(ByteReader& in) {
  const std::vector<std::string> reads = raw_reads(in);
  KeyDecoder split, whole;
  std::vector<core::Key> split_keys, whole_keys;
  std::size_t split_total = 0, whole_total = 0;
  std::string all;
  for (const std::string& read : reads) {
    if (auto finding = fed(split, read, split_keys, split_total)) return finding;
    all += read;
  }
  if (auto finding = fed(whole, all, whole_keys, whole_total)) return finding;
  if (!same(split_keys, whole_keys))
    return "reads change the keys: " + describe(split_keys) + " against " + describe(whole_keys) + " in one read";
  return std::nullopt;
}

// What terminals send, and the keys that must come of it.
struct Sequence {
  const char* bytes;
  std::vector<core::Key> keys;
};

const Sequence sequences[] = {
    {"\x1b[A", {{0, 72}}},        {"\x1b[B", {{0, 80}}},        {"\x1b[C", {{0, 77}}},
    {"\x1b[D", {{0, 75}}},        {"\x1bOA", {{0, 72}}},        {"\x1b[H", {{0, 71}}},
    {"\x1b[F", {{0, 79}}},        {"\x1b[1;5A", {{0, 141}}},    {"\x1b[1;3D", {{0, 155}}},
    {"\x1b[2~", {{0, 82}}},       {"\x1b[3~", {{0, 83}}},       {"\x1b[5~", {{0, 73}}},
    {"\x1b[6;5~", {{0, 118}}},    {"\x1bOP", {{0, 59}}},        {"\x1b[[E", {{0, 63}}},
    {"\x1b[15~", {{0, 63}}},      {"\x1b[15;5~", {}} /* the screenshot key */, {"\x1b[24;3~", {{0, 140}}},
    {"\x1b[Z", {{0, 15}}},        {"\x1bx", {{0, 45}}},         {"\x1bq", {{0, 16}}},
    {"\x1b" "1", {{0, 120}}},     {"\x1b\x7f", {{0, 14}}},      {"\x1bOM", {{13, 0}}},
    // Answers, reports and pastes: no key.
    {"\x1b[?62;4c", {}},          {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {}},
    {"\x1b[200~", {}},            {"\x1b[>1;4000;29c", {}},     {"\x1b[?1;2$y", {}},
    // Characters the keyboard never had: no key.
    {"\xC3\xA9", {}},             {"\xE2\x96\x80", {}},         {"\xF0\x9F\x99\x82", {}},
};

// A byte that is a key on its own (anything below 0x80 but ESC).
core::Key plain_key(std::uint8_t c) {
  if (c == 0x00) return {0, 3};
  if (c == 0x7F) return {8, 0};
  return {c, 0};
}

Finding check_sequences(ByteReader& in) {
  KeyDecoder decoder;
  std::vector<core::Key> keys, expected;
  std::string read;
  std::size_t total = 0;
  for (int step = 0; !in.empty() && step < 2048; ++step) {
    constexpr std::size_t count = sizeof sequences / sizeof sequences[0];
    const std::uint8_t choice = in.byte();
    if (choice < 0x80) {
      if (choice == escape) continue;
      read += static_cast<char>(choice);
      expected.push_back(plain_key(choice));
    } else if (choice < 0x80 + count) {
      const Sequence& s = sequences[choice - 0x80];
      read += s.bytes;
      expected.insert(expected.end(), s.keys.begin(), s.keys.end());
    } else if (choice < 0x80 + count + 16) {
      // The Esc key: an ESC at the end of a read.
      read += static_cast<char>(escape);
      expected.push_back({27, 0});
      if (auto finding = fed(decoder, read, keys, total)) return finding;
      read.clear();
    } else {
      if (auto finding = fed(decoder, read, keys, total)) return finding;
      read.clear();
    }
  }
  if (auto finding = fed(decoder, read, keys, total)) return finding;
  if (!same(keys, expected)) return "keys " + describe(keys) + ", expected " + describe(expected);
  return std::nullopt;
}

}  // namespace

Finding check_terminal_keys(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  return in.small_below(2) == 0 ? check_raw(in) : check_sequences(in);
}

}  // namespace velmora::fuzz
