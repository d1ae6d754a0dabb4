/*
 * The base64 encoder is checked against known texts, then a whole picture is written and unwrapped
 * again layer by layer: escape sequences, base64, zlib and at last the RGB bytes. The decoder used
 * for this is the test's own, so an error in the writer's encoding cannot cancel itself out.
 */
#include "kitty_writer.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmora/core/palette.h"

namespace velmora::backends::terminal {
namespace {

TEST(Base64, AsTheStandardWritesIt) {
  // The lengths cover two, one and no padding signs; the last case reaches the digit / and has a
  // zero byte inside.
  const struct {
    std::string bytes, text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
               {std::string("\xff\x00\x80", 3), "/wCA"}};
  for (const auto& c : cases) {
    std::string out;
    append_base64(c.bytes, out);
    EXPECT_EQ(out, c.text) << c.bytes;
  }
}

// Six bits come in with each digit, and a byte goes out once eight are there. For "Zg==", 25 and
// 32 make 1632 in 12 bits; shifted right by 4 that is 102, 'f', and the four bits left over are
// dropped.
std::string from_base64(const std::string& text) {
  static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0, count = 0;
  for (const char c : text) {
    if (c == '=') break;
    bits = bits << 6 | static_cast<unsigned>(digits.find(c));
    if ((count += 6) >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// Two pixels of light red and one of blue, in chunks of at most 4096 bytes
// of text, the first with the image's keys and only the last with m=0.
TEST(KittyWriter, SendsTheRgbBytesCompressedInChunksAsImageOne) {
  const std::vector<std::uint8_t> picture(600 * 400, 12);  // light red
  std::vector<std::uint8_t> pixels = picture;
  pixels[1] = 1;  // blue
  std::string out;
  KittyWriter writer;
  writer.write(pixels.data(), 600, 400, core::default_palette(16), out);
  std::vector<std::string> keys, data;
  for (std::size_t at = 0; at < out.size();) {
    // Each sequence must start right where the last one ended, so stray bytes between chunks fail
    // here.
    ASSERT_EQ(out.compare(at, 3, "\x1b_G"), 0) << at;
    const std::size_t end = out.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string body = out.substr(at + 3, end - at - 3);
    const std::size_t split = body.find(';');
    keys.push_back(body.substr(0, split));
    data.push_back(body.substr(split + 1));
    EXPECT_LE(data.back().size(), KittyWriter::chunk);
    at = end + 2;
  }
  ASSERT_GE(keys.size(), 1u);
  EXPECT_EQ(keys.front().substr(0, keys.front().find(",m=")), "a=T,f=24,i=1,q=2,C=1,o=z,s=600,v=400");
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_TRUE(keys[i].ends_with(i + 1 == keys.size() ? "m=0" : "m=1")) << keys[i];
  // The chunks are joined before decoding, since the compressed stream runs through all of them
  // and from_base64 stops at the first padding sign.
  std::string text;
  for (const std::string& d : data) text += d;
  const std::string packed = from_base64(text);
  std::string rgb(600 * 400 * 3, '\0');
  // Goes in as the room available and comes out as the number of bytes unpacked.
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rgb.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())),
            Z_OK);
  ASSERT_EQ(size, rgb.size());
  EXPECT_EQ(rgb.substr(0, 9), std::string("\xff\x55\x55\x00\x00\xaa\xff\x55\x55", 9));
}

}  // namespace
}  // namespace velmora::backends::terminal
