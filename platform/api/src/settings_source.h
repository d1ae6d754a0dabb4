// Where a run's settings come from: the process environment on the desktop,
// the address of the page in the browser build.
#pragma once

#include "settings.h"

namespace velmora::platform {

// Whether this build runs on the desktop or in a page.
contract::Where run_place();

// The VELMORA_* settings this run was given.
Environment given_settings();

// Whether the script that started this page's module asked for the headless
// video; never on the desktop.
bool module_wants_headless();

}  // namespace velmora::platform
