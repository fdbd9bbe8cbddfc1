#pragma once
// Runs the game in a window when this build has the desktop front end.

#include "app/app_options.h"

namespace tc::app {

// False when the program was built without the desktop front end.
bool HasDesktop();
// Returns the process exit code: 0 fine, 1 runtime failure (including no display), 2 bad set-up
// or broken content.
int RunDesktop(const AppOptions& options);

}  // namespace tc::app
