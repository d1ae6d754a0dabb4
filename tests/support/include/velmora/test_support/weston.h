// weston with its X11 backend in a window of a private X server (it offers
// the seat SDL needs, which its headless backend does not), the pixman
// renderer and its debug protocol, so that weston-screenshooter can read
// the output.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "velmora/test_support/png_image.h"
#include "velmora/test_support/temp_dir.h"
#include "velmora/test_support/x_server.h"

namespace velmora::test_support {

// An output of 800 x 600 at the scale given (twice the pixels at 2), no
// panel, a plain background of 0x336699; until destroyed.
class Weston {
 public:
  Weston(const XServer& x, int scale);
  ~Weston();
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  // Empty when the compositor is running; otherwise why not.
  const std::string& failure() const { return failure_; }
  std::string runtime_dir() const { return runtime_.path().string(); }
  const std::string& socket() const { return socket_; }

  // The output as weston-screenshooter sees it.
  std::optional<RgbImage> screenshot() const;

 private:
  bool ended();
  std::string log() const;

  TempDir runtime_;
  std::string socket_;
  pid_t pid_ = -1;
  std::string failure_;
};

}  // namespace velmora::test_support
