#pragma once
// Runs the game in a window. The window lives in a program of its own, tidecatch-window, beside
// tidecatch: `tidecatch` (the one command a player runs) holds the whole game but none of the
// window's libraries, and hands a window run over to tidecatch-window by exec, with the same
// command line. A headless run so loads nothing of SDL, OpenGL or the sound codecs.

#include "app/app_options.h"

namespace tc::app {

// False when there is no window program to run (built without the desktop front end).
bool HasDesktop();
// Runs the window with these options: in tidecatch, by handing the process over to the window
// program (`argv` is the command line it was given); in tidecatch-window, in process. Returns
// the process exit code: 0 fine, 1 runtime failure (including no display), 2 bad set-up or
// broken content.
int RunWindow(const AppOptions& options, char** argv);

}  // namespace tc::app
