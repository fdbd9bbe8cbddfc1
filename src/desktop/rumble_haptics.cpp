/*
 * Rumbles the first game controller that opens, starting SDL's controller subsystem at the first
 * vibration rather than at construction. Vibrate calls Init until that start succeeds, and the
 * destructor closes the controller before quitting the subsystem.
 */
#include "desktop/rumble_haptics.h"

#include <string>

#include <SDL.h>

#include "platform/log.h"

namespace tc::desktop {

RumbleHaptics::~RumbleHaptics() {
    if (controller_)
        SDL_GameControllerClose(controller_);
    if (initialised_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void RumbleHaptics::Init() {
    if (initialised_)
        return;
    initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!initialised_)
        return;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (SDL_IsGameController(i))
            controller_ = SDL_GameControllerOpen(i);
    }
}

void RumbleHaptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0)
        return;
    if (!initialised_)
        Init();
    // The low-frequency motor gets about 37 percent strength, the high-frequency one 75. SDL
    // returns 0 on success; otherwise the request is only logged.
    if (controller_ && SDL_GameControllerRumble(controller_, 0x6000, 0xC000,
                                                static_cast<Uint32>(milliseconds)) == 0)
        return;
    log_.Debug("vibrate " + std::to_string(milliseconds) + " ms (no controller to rumble)");
}

}  // namespace tc::desktop
