// The settings parser against a model of its own: any environment is either
// taken as the model reads it, or refused with one line for each value the
// model refuses, each line naming its variable and showing no raw control
// byte. The same values read from a page's address are judged alike.
#include <limits>
#include <map>
#include <string>

#include "settings.h"
#include "velmora/backends/backend.h"
#include "velmora/fuzz/byte_reader.h"
#include "velmora/fuzz/checks.h"

namespace velmora::fuzz {
namespace {

// The order here decides which input bytes feed which variable, so reordering or inserting a name
// changes what a saved input means.
constexpr const char* names[] = {"VELMORA_VIDEO",  "VELMORA_ADAPTER", "VELMORA_FPS",
                                 "VELMORA_FRAMES", "VELMORA_RECORD",  "VELMORA_SEED",
                                 "VELMORA_SCALE",  "VELMORA_FULLSCREEN", "VELMORA_ASPECT"};

// Values near the accepted ones, so the fuzzer need not find them itself.
constexpr const char* hints[] = {"0",   "1",  "16", "17", "60", "007", "-1", " 1", "1 ", "+1", "headless",
                                 "window", "vga", "VGA", "none", "ibm8514", "2147483647", "2147483648",
                                 "9223372036854775807", "9223372036854775808", "", "1\n", "\x1b[2J"};

// Whether text is a whole number of at most largest, read digit by digit
// with no arithmetic that could overflow.
std::optional<unsigned long long> model_number(const std::string& text, unsigned long long largest) {
  // An empty value is refused here, as the loop below would otherwise let it through as 0.
  if (text.empty()) return std::nullopt;
  unsigned long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const unsigned digit = static_cast<unsigned>(c - '0');
    // Tests value * 10 + digit <= largest without computing it. For largest 16, "16" passes at its
    // second digit because 1 <= (16 - 6) / 10 = 1, while "17" fails because (16 - 7) / 10 = 0. The
    // subtraction needs largest to be at least 9; the smallest limit used is 16.
    if (value > (largest - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// An exact comparison, so "VGA" is refused where "vga" is taken.
bool model_adapter(const std::string& v) {
  for (const char* name : {"cga", "ega", "ibm8514", "herc", "att", "vga", "pc3270", "none"})
    if (v == name) return true;
  return false;
}

// Whether the model accepts the value of name.
bool model_accepts(const std::string& name, const std::string& value) {
  if (name == "VELMORA_VIDEO") {
    // The accepted names come from the registered backends, so the same input may be judged
    // differently where another set is registered.
    for (const auto& entry : backends::registered())
      if (value == entry.name) return true;
    return false;
  }
  if (name == "VELMORA_ADAPTER") return model_adapter(value);
  // Each limit is the largest value of a signed type, so the casts to unsigned long long in
  // check_taken compare like with like for accepted values. Leading zeros are allowed: "007" is 7.
  if (name == "VELMORA_FPS") return model_number(value, std::numeric_limits<int>::max()).has_value();
  if (name == "VELMORA_FRAMES") return model_number(value, std::numeric_limits<std::int64_t>::max()).has_value();
  if (name == "VELMORA_SEED") return model_number(value, std::numeric_limits<long long>::max()).has_value();
  if (name == "VELMORA_SCALE") return model_number(value, 16).has_value();
  if (name == "VELMORA_FULLSCREEN" || name == "VELMORA_ASPECT") return value == "0" || value == "1";
  return true;  // VELMORA_RECORD is the recorder's to judge
}

// Called once the model has accepted every value in env, which number relies on: it dereferences
// model_number's result without testing it. A variable that is absent must leave its default,
// except for VELMORA_VIDEO and VELMORA_ADAPTER, which are compared only when set.
Finding check_taken(const std::map<std::string, std::string>& env, const platform::Settings& s) {
  const auto set = [&](const char* name) { return env.count(name) ? &env.at(name) : nullptr; };
  const auto number = [](const std::string& v) { return *model_number(v, std::numeric_limits<unsigned long long>::max()); };
  if (auto v = set("VELMORA_VIDEO"); v && s.video != *v) return "VELMORA_VIDEO taken as " + s.video;
  // The expected value comes from adapter_driver itself, so this shows that the setting carries
  // that function's answer, not that the answer is the right driver.
  if (auto v = set("VELMORA_ADAPTER"); v && s.adapter != platform::adapter_driver(*v)) return std::string("VELMORA_ADAPTER misread");
  // The pattern for the numbers below too: when set, the field must equal the model's reading;
  // when absent, it must hold the default, here 60.
  if (auto v = set("VELMORA_FPS"); v ? static_cast<unsigned long long>(s.fps) != number(*v) : s.fps != 60)
    return "VELMORA_FPS taken as " + std::to_string(s.fps);
  if (auto v = set("VELMORA_FRAMES"); v ? static_cast<unsigned long long>(s.frames) != number(*v) : s.frames != -1)
    return "VELMORA_FRAMES taken as " + std::to_string(s.frames);
  if (auto v = set("VELMORA_SEED"); v ? !s.seed || static_cast<unsigned long long>(*s.seed) != number(*v) : s.seed.has_value())
    return std::string("VELMORA_SEED misread");
  if (auto v = set("VELMORA_SCALE"); v ? static_cast<unsigned long long>(s.scale) != number(*v) : s.scale != 0)
    return "VELMORA_SCALE taken as " + std::to_string(s.scale);
  // The two switches differ when absent: full screen is then off, aspect correction on. When set,
  // "1" means on for both.
  if (auto v = set("VELMORA_FULLSCREEN"); s.fullscreen != (v && *v == "1")) return std::string("VELMORA_FULLSCREEN misread");
  if (auto v = set("VELMORA_ASPECT"); s.correct_aspect != (!v || *v == "1")) return std::string("VELMORA_ASPECT misread");
  if (auto v = set("VELMORA_RECORD"); v ? s.record != *v : s.record.has_value()) return std::string("VELMORA_RECORD changed");
  return std::nullopt;
}

Finding check_refusal(const std::map<std::string, std::string>& env, const std::string& message) {
  std::size_t refused = 0;
  for (const auto& [name, value] : env) refused += model_accepts(name, value) ? 0 : 1;
  std::size_t lines = 0;
  // The <= makes an empty message count as one line, and a trailing newline add an empty last one;
  // both then fail the prefix test. For a 3-byte message with its newline at index 1, start goes
  // 0, 2, 4 and two lines are counted.
  for (std::size_t start = 0; start <= message.size(); ++lines) {
    const std::size_t end = std::min(message.find('\n', start), message.size());
    const std::string line = message.substr(start, end - start);
    if (!line.starts_with("VELMORA_")) return "a line that names no setting: " + line;
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7f) return "a raw control byte in: " + line;
    }
    start = end + 1;
  }
  // One line for each refused value, so a parser that stopped at the first bad one would fail
  // here.
  if (lines != refused) return std::to_string(lines) + " lines for " + std::to_string(refused) + " bad values";
  return std::nullopt;
}

// A page's address holding the same bytes, every byte percent-encoded.
std::string address_of(const std::map<std::string, std::string>& env) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string query = "?";
  for (const auto& [name, value] : env) {
    query += name + "=";
    // Encoding every byte keeps a '&', '=' or '%' inside a value from being read as part of the
    // query's syntax; a newline becomes "%0A". The unsigned cast keeps bytes from 0x80 up from
    // giving a negative index into hex.
    for (const char c : value) {
      const auto byte = static_cast<unsigned char>(c);
      query += '%';
      query += hex[byte >> 4];
      query += hex[byte & 15];
    }
    query += '&';
  }
  return query;
}

// What a parse gave, in words, so the desktop's and the page's compare.
std::string outcome(const std::variant<platform::Settings, std::string>& parsed) {
  // Refusals compare by their full text, taken settings by the five fields listed below; a
  // difference in another field does not show here.
  if (const auto* error = std::get_if<std::string>(&parsed)) return "refused: " + *error;
  const auto& s = std::get<platform::Settings>(parsed);
  return "taken: " + std::to_string(s.adapter) + " " + std::to_string(s.fps) + " " + std::to_string(s.frames) + " " +
         (s.seed ? std::to_string(*s.seed) : "-") + " " + std::to_string(s.correct_aspect);
}

Finding check_page_parity(const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> page_read;
  // Keeps just the variables that a page reads, so that both parses below get the same values and
  // differ only in where they are said to come from.
  for (const auto& [name, value] : env) {
    const contract::Setting* setting = contract::find_setting(name);
    if (setting != nullptr && contract::read_in(*setting, contract::Where::page)) page_read[name] = value;
  }
  // The round trip is compared before any parsing, so a decoding error is reported as such and not
  // as a difference between the two outcomes.
  const platform::Environment from_address = platform::page_settings(address_of(page_read));
  if (from_address != page_read) return std::string("the address did not give back its bytes");
  const std::string page = outcome(platform::parse_settings(from_address, contract::Where::page));
  const std::string desktop = outcome(platform::parse_settings(page_read));
  if (page != desktop) return "the page " + page + ", the desktop " + desktop;
  return std::nullopt;
}

}  // namespace

Finding check_settings(std::span<const std::uint8_t> data) {
  ByteReader in(data);
  std::map<std::string, std::string> env;
  for (const char* name : names) {
    // 0 leaves the variable absent, 1 takes a hint, 2 and 3 take up to 23 raw bytes. Absent and
    // set to nothing are different cases. Once the input runs out this reads 0, so the remaining
    // variables stay absent.
    const int how = in.small_below(4);
    if (how == 0) continue;
    if (how == 1) {
      env[name] = hints[in.small_below(sizeof hints / sizeof hints[0])];
    } else {
      env[name] = std::string(in.text(in.small_below(24)));
    }
  }
  // Runs before the model is asked, for good and bad environments alike, since page and desktop
  // must also refuse in the same words.
  if (auto finding = check_page_parity(env)) return finding;
  const auto parsed = platform::parse_settings(env);
  bool all_good = true;
  // A single refused value makes the whole environment bad: the parser must then return its
  // message and no settings.
  for (const auto& [name, value] : env) all_good = all_good && model_accepts(name, value);
  if (const auto* settings = std::get_if<platform::Settings>(&parsed)) {
    if (!all_good) return std::string("a bad value was taken");
    return check_taken(env, *settings);
  }
  if (all_good) return "good values refused: " + std::get<std::string>(parsed);
  return check_refusal(env, std::get<std::string>(parsed));
}

}  // namespace velmora::fuzz
