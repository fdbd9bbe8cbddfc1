#pragma once
// The dive part of the bot's view: the diver's phase, the harpoon and spear, the fish on screen
// and the catch so far.

#include <glm/glm.hpp>

#include "app/bot/screen.h"

namespace tc::app::bot {

// Fills the dive part of `screen` from the scene's diver, harpoon (with its spear) and fish
// manager; all three must be there.
void ReadDive(EngineWorld& world, glm::vec2 screenSize, Diver& diver, HarpoonController& harpoon,
              FishManager& catches, Screen& screen);

}  // namespace tc::app::bot
