/*
 * Prepares and starts headless child runs, and judges how a run ended. A problem is returned as
 * text and an empty string means none, so a test can compare or print it directly.
 */
#include "velmora/test_support/headless_run.h"

#include <algorithm>

namespace velmora::test_support {

ProcessOptions headless_options(const Settings& settings) {
  ProcessOptions options;
  options.env = {{"VELMORA_VIDEO", "headless"}, {"VELMORA_FPS", "0"}};
  // Appended after the defaults so that a caller's VELMORA_FPS replaces the 0.
  options.env.insert(options.env.end(), settings.begin(), settings.end());
  return options;
}

ProcessResult run_headless(const std::string& path, std::vector<std::string> args, const Settings& settings) {
  ProcessOptions options = headless_options(settings);
  options.args = std::move(args);
  return run_process(path, options);
}

// The timeout is checked first, because a run killed by a signal has status -1 and would read as a
// wrong status.
std::string run_error_problem(const ProcessResult& result, int code) {
  const std::string wrote = "; stdout: '" + result.out + "', stderr: '" + result.err + "'";
  if (result.timed_out) return "it did not end" + wrote;
  if (result.exit_status != code) return "exit status " + std::to_string(result.exit_status) + wrote;
  if (!result.out.empty()) return "it wrote on stdout" + wrote;
  if (code == 0) return result.err.empty() ? "" : "it wrote on stderr" + wrote;
  const std::string line = "Runtime error " + std::to_string(code) + " at ";
  const bool one_line = std::count(result.err.begin(), result.err.end(), '\n') == 1 && result.err.ends_with('\n');
  if (!result.err.starts_with(line) || !one_line) return "not one line '" + line + "PLACE'" + wrote;
  return "";
}

// GoogleTest parameter names may not contain a dash.
std::string test_name_of(std::string words) {
  std::replace(words.begin(), words.end(), '-', '_');
  return words;
}

}  // namespace velmora::test_support
