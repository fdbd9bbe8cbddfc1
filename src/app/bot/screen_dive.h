#pragma once
// The dive part of the bot's view: the diver's phase, the harpoon and spear, the fish on screen
// and the catch so far.

#include <glm/glm.hpp>

#include "app/bot/screen.h"

namespace tc::app::bot {

void ReadDive(EngineWorld& world, glm::vec2 screenSize, Screen& screen);

}  // namespace tc::app::bot
