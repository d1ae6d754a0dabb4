// A program's arguments are read before anything else of it runs: glibc
// hands argc and argv to the functions of .init_array, and this one comes
// before every static constructor of default priority (rockfield opens
// graphics in one). --help and --version print and end the program; any
// other argument is refused in one line with status 2, before graphics
// opens or a setting is read. The browser build passes no arguments.
#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "velmora/contract/argument.h"
#include "velmora/contract/help_text.h"

#ifdef __GLIBC__

namespace {

using velmora::contract::GivenArguments;

constexpr int refused_status = 2;

void check_arguments(int argc, char** argv, char**) {
  const char* program = program_invocation_short_name;
  std::vector<std::string_view> given;
  for (int at = 1; at < argc; ++at) given.emplace_back(argv[at]);
  GivenArguments read = velmora::contract::read_arguments(program, given);
  switch (read.outcome) {
    case GivenArguments::Outcome::run:
      velmora::contract::keep_arguments(std::move(read));
      return;
    case GivenArguments::Outcome::help:
      std::fputs(velmora::contract::program_help(program).c_str(), stdout);
      std::exit(std::fflush(stdout) == 0 ? 0 : 1);
    case GivenArguments::Outcome::version:
      std::printf("%s\n", velmora::contract::version_line(program).c_str());
      std::exit(std::fflush(stdout) == 0 ? 0 : 1);
    case GivenArguments::Outcome::refused:
      std::fprintf(stderr, "%s\n", read.refusal.c_str());
      std::exit(refused_status);
  }
}

// Placed in .init_array by hand rather than marked as a constructor: the
// link-time optimiser merges constructors of one priority into a function
// that passes them no arguments. 102: after the standard streams are made
// safe (101), before every static constructor of default priority.
using StartFunction = void (*)(int, char**, char**);
[[gnu::used, gnu::section(".init_array.00102")]] StartFunction check_at_start = check_arguments;

}  // namespace

#endif
