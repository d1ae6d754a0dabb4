// Where a run's settings come from: the process environment on the desktop,
// the address of the page in the browser build.
#pragma once

#include "settings.h"

namespace velmora::platform {

// Whether this build runs on the desktop or in a page.
contract::Where run_place();

// The VELMORA_* settings this run was given.
Environment given_settings();

}  // namespace velmora::platform
