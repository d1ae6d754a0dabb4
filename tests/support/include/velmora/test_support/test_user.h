// An ordinary user of the machine's own for tests where permissions matter:
// the suite runs as root, which may open any file.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::test_support {

struct TestUser {
  std::string name;
  uid_t uid;
  gid_t gid;

  // The command line that runs argv as this user, with no groups of root's.
  std::vector<std::string> command(const std::vector<std::string>& argv) const;
};

// The user "velmora-test", made when missing. Only root can run as another
// user: otherwise, or when it cannot be made, nullopt and why in why_not.
std::optional<TestUser> test_user(std::string& why_not);

}  // namespace velmora::test_support
