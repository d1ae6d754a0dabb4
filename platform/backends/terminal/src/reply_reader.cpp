#include "reply_reader.h"

namespace velmora::backends::terminal {
namespace {

constexpr std::uint8_t escape = 0x1B;

bool in_attributes(std::uint8_t c) { return (c >= '0' && c <= '9') || c == ';'; }
bool in_graphics(std::uint8_t c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

void ReplyReader::feed(std::span<const std::uint8_t> bytes, std::string& passed) {
  for (const std::uint8_t c : bytes) step(c, passed);
  // Keys come a read at a time: an ESC alone at the end of one is the Esc
  // key, unless an answer may be starting.
  if (phase_ == Phase::escape && !expecting_) pass_held(passed);
}

void ReplyReader::give_up(std::string& passed) {
  expecting_ = false;
  if (phase_ == Phase::escape) pass_held(passed);
  else if (phase_ != Phase::ground) drop_held();
}

void ReplyReader::step(std::uint8_t c, std::string& passed) {
  switch (phase_) {
    case Phase::ground:
      if (c == escape) return hold(c, Phase::escape);
      passed += static_cast<char>(c);
      ++tally_.passed;
      return;
    case Phase::escape:
      if (c == '[') return hold(c, Phase::csi);
      if (c == '_') return hold(c, Phase::graphics);
      break;
    case Phase::csi:
      if (c == '?') return hold(c, Phase::attributes);
      break;
    case Phase::attributes:
      if (in_attributes(c)) return hold(c, Phase::attributes);
      if (c == 'c') return finish_attributes();
      drop_held();
      return step(c, passed);
    case Phase::graphics:
      if (c == escape) return hold(c, Phase::graphics_escape);
      if (in_graphics(c)) return hold(c, Phase::graphics);
      drop_held();
      return step(c, passed);
    case Phase::graphics_escape:
      if (c == '\\') return finish_graphics();
      // The ESC did not end the answer, which is dropped; it may start
      // something new.
      unhold_escape();
      drop_held();
      step(escape, passed);
      return step(c, passed);
  }
  // ESC, or ESC [, then something no answer starts with: a key's bytes.
  pass_held(passed);
  step(c, passed);
}

void ReplyReader::hold(std::uint8_t c, Phase next) {
  if (held_.size() < longest_answer) held_ += static_cast<char>(c);
  ++held_count_;
  ++tally_.held;
  phase_ = next;
}

void ReplyReader::pass_held(std::string& passed) {
  passed += held_;
  release_held(tally_.passed);
}

void ReplyReader::drop_held() { release_held(tally_.dropped); }

// What was held is no longer: counted where it went, and reading starts over.
void ReplyReader::release_held(std::size_t& counted_in) {
  counted_in += held_count_;
  tally_.held -= held_count_;
  held_.clear();
  held_count_ = 0;
  phase_ = Phase::ground;
}

void ReplyReader::unhold_escape() {
  if (held_.size() == held_count_) held_.pop_back();
  --held_count_;
  --tally_.held;
}

// The answer held is complete with its last byte c: kept unless too long.
bool ReplyReader::complete(std::uint8_t c) {
  hold(c, Phase::ground);
  if (held_count_ > longest_answer) {
    drop_held();
    return false;
  }
  tally_.in_answers += held_count_;
  tally_.held -= held_count_;
  held_count_ = 0;
  return true;
}

void ReplyReader::finish_attributes() {
  // The device attributes are the last answer, even when unreadable.
  expecting_ = false;
  if (!complete('c')) return;
  // ESC [ before, c after.
  device_attributes_ = held_.substr(2, held_.size() - 3);
  held_.clear();
}

void ReplyReader::finish_graphics() {
  if (!complete('\\')) return;
  // ESC _ before, ESC \ after.
  const std::string body = held_.substr(2, held_.size() - 4);
  if (!body.empty() && body[0] == 'G') graphics_answer_ = body.substr(1);
  held_.clear();
}

}  // namespace velmora::backends::terminal
