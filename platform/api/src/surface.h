// The backend that shows the pages, and what the run knows of its surface.
#pragma once

#include <memory>

#include "velmora/backends/backend.h"

namespace velmora::platform {

struct Surface {
  std::unique_ptr<backends::Backend> backend;
  const backends::Entry* stood_in = nullptr;  // showed where no display opened
  bool close_told = false;                    // a closed surface gives one key only
};

}  // namespace velmora::platform
