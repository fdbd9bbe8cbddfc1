#pragma once
// Runs the game without a window: a fixed frame time, as fast as the CPU allows, for a given
// number of simulated seconds or frames; then reports quit (which saves the time of leaving)
// and prints a summary of the saved progress.

#include "app/app_options.h"

namespace tc::app {

// The frame time of every headless run, the bot's included.
inline constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

// Returns the process exit code: 0 fine, 1 runtime failure, 2 bad set-up or broken content.
int RunHeadless(const AppOptions& options);

}  // namespace tc::app
