// The browser backend: shows the frames on a page's canvas, takes the page's
// key events and tells the page's clock; waiting yields to the page.
#pragma once

#include <memory>

#include "velmora/backends/backend.h"

namespace velmora::backends {

// A backend whose open() sizes the page's picture (no_display without a page).
std::unique_ptr<Backend> create_browser_backend();

}  // namespace velmora::backends
