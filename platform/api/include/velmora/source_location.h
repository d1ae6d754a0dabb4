// Where a call was written: std::source_location, or the same from the
// compiler's builtins where the standard library lacks it (libc++ 14).
#pragma once

#include <cstdint>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace velmora {

#if defined(__cpp_lib_source_location)
using source_location = std::source_location;
#else
// Offers the same member functions as std::source_location, so RunError and the checked arithmetic
// compile unchanged with either one.
class source_location {
 public:
  // The builtins sit in default arguments because those are evaluated where the call is written.
  // As current() is itself the default for RunError's where, the file and line are those of
  // RunError's caller; used inside this body, they would name this header instead.
  static constexpr source_location current(const char* file = __builtin_FILE(),
                                           const char* function = __builtin_FUNCTION(),
                                           std::uint_least32_t line = __builtin_LINE(),
                                           std::uint_least32_t column = __builtin_COLUMN()) noexcept {
    source_location here;
    here.file_ = file;
    here.function_ = function;
    here.line_ = line;
    here.column_ = column;
    return here;
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr const char* function_name() const noexcept { return function_; }
  constexpr std::uint_least32_t line() const noexcept { return line_; }
  constexpr std::uint_least32_t column() const noexcept { return column_; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  std::uint_least32_t line_ = 0;
  std::uint_least32_t column_ = 0;
};
#endif

}  // namespace velmora
