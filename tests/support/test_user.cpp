/*
 * Gives tests that run as root a separate system user, added to the machine when missing, and
 * builds the command line that runs a program as that user. test_user first checks that it is root
 * and that setpriv is there, then looks the user up before each attempt to add it.
 */
#include "velmora/test_support/test_user.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "velmora/test_support/process.h"

namespace velmora::test_support {
namespace {

constexpr const char* user_name = "velmora-test";
constexpr const char* switch_user = "/usr/bin/setpriv";

std::optional<TestUser> look_up() {
  const passwd* entry = ::getpwnam(user_name);
  if (entry == nullptr) return std::nullopt;
  return TestUser{user_name, entry->pw_uid, entry->pw_gid};
}

}  // namespace

// The group is switched and the extra groups are cleared as well, since a new user id alone would
// leave the program with the caller's group rights. The "--" keeps setpriv from taking options in
// argv as its own.
std::vector<std::string> TestUser::command(const std::vector<std::string>& argv) const {
  std::vector<std::string> line = {switch_user, "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                                   "--clear-groups", "--"};
  line.insert(line.end(), argv.begin(), argv.end());
  return line;
}

std::optional<TestUser> test_user(std::string& why_not) {
  if (::geteuid() != 0) {
    why_not = "only root can run a test as another user";
    return std::nullopt;
  }
  if (::access(switch_user, X_OK) != 0) {
    why_not = std::string(switch_user) + " is not installed";
    return std::nullopt;
  }
  // Tests run at once may all add it: useradd refuses while another holds
  // the user database, so try again, and a user another added is as good.
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (auto user = look_up()) return user;
    ProcessOptions options;
    options.args = {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", user_name};
    const ProcessResult added = run_process("/usr/sbin/useradd", options);
    if (added.exit_status == 0) continue;
    why_not = "cannot add the user '" + std::string(user_name) + "': " + added.err;
    ::usleep(100'000);
  }
  // The last attempt may have added the user after the loop's last look.
  if (auto user = look_up()) return user;
  return std::nullopt;
}

}  // namespace velmora::test_support
