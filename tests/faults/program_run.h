// Runs one of the programs as a real process for a fault test: headless, not
// paced, with the test's settings and signals on top.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "velmora/test_support/headless_run.h"
#include "velmora/test_support/process.h"
#include "velmora/test_support/program_path.h"

namespace velmora::faults {

using test_support::Settings;

inline test_support::ProcessResult run_program(const char* program, const Settings& settings,
                                               std::vector<test_support::SignalStep> signals = {}) {
  test_support::ProcessOptions options = test_support::headless_options(settings);
  options.signals = std::move(signals);
  return test_support::run_process(test_support::program_path(program), options);
}

inline bool built(const char* program) {
  return std::filesystem::exists(test_support::program_path(program));
}

// The names in a folder, hidden ones (temporary files) included.
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

inline std::string contents_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace velmora::faults
