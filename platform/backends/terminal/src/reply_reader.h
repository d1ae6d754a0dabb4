// Takes the terminal's answers to our questions out of what standard input
// gives, so that an answer is never read as keys: the device attributes
// ("ESC [ ? 62 ; 4 c") and graphics answers ("ESC _ G i=31;OK ESC \").
// Everything else is passed on as it came, for the key decoder.
//
// An answer is joined across reads. One that breaks off (a byte that cannot
// be in it), or is still incomplete when the caller gives up waiting, is
// dropped, and the byte that broke it is read again as input. One longer
// than longest_answer is read to its end but kept as nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora::backends::terminal {

class ReplyReader {
 public:
  static constexpr std::size_t longest_answer = 256;

  // What happened to the bytes fed so far; every byte is in one of them.
  struct Tally {
    std::size_t passed = 0;      // handed on as input
    std::size_t in_answers = 0;  // in well-formed answers
    std::size_t dropped = 0;     // in broken or overlong answers
    std::size_t held = 0;        // the start of an answer still coming
  };

  // Answers are due: an ESC at the end of a read may be the start of one, so
  // it is held rather than passed on as the Esc key. The device attributes
  // answer last, which ends the wait.
  void expect_answers() { expecting_ = true; }
  bool expecting() const { return expecting_; }

  // Appends the bytes that are not part of an answer to passed.
  void feed(std::span<const std::uint8_t> bytes, std::string& passed);
  // The wait is over: an answer begun is dropped, a lone ESC passed on.
  void give_up(std::string& passed);

  // Something is held for the next read.
  bool holding() const { return phase_ != Phase::ground; }
  const Tally& tally() const { return tally_; }

  // The parameters of the last device attributes answer ("?62;4;6").
  const std::optional<std::string>& device_attributes() const { return device_attributes_; }
  // What the last graphics answer said, after its G ("i=31;OK").
  const std::optional<std::string>& graphics_answer() const { return graphics_answer_; }

 private:
  enum class Phase { ground, escape, csi, attributes, graphics, graphics_escape };

  void step(std::uint8_t c, std::string& passed);
  void hold(std::uint8_t c, Phase next);
  void pass_held(std::string& passed);
  void drop_held();
  void release_held(std::size_t& counted_in);
  void unhold_escape();
  bool complete(std::uint8_t c);
  void finish_attributes();
  void finish_graphics();

  Phase phase_ = Phase::ground;
  std::string held_;             // the answer so far, up to longest_answer bytes
  std::size_t held_count_ = 0;   // its length, also past what is kept
  bool expecting_ = false;
  Tally tally_;
  std::optional<std::string> device_attributes_;
  std::optional<std::string> graphics_answer_;
};

}  // namespace velmora::backends::terminal
