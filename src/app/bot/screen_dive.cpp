#include "app/bot/screen_dive.h"

namespace tc::app::bot {

void ReadDive(EngineWorld&, glm::vec2, Screen& screen) {
    // The scenes have no diver yet: the bot can shop and confirm the offline window only.
    screen.diveAvailable = false;
}

}  // namespace tc::app::bot
