#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::platform {
namespace {

// Before any other initialisation of the program can open a file.
[[gnu::constructor(101)]] void open_at_load() { keep_standard_streams_open(); }

}  // namespace

void keep_standard_streams_open() {
  const int saved_errno = errno;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number: this one, as the ones below it are open.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
  }
  errno = saved_errno;
}

}  // namespace velmora::platform
