#pragma once
// The names of the event bus's events (core/event_manager.h). Sender and listeners name an
// event through these constants, so a misspelt name fails to compile instead of a listener
// waiting for an event that never comes.
//
//   EventManager::SendEvent(tc::events::kFinisAnimFish, diverPosition);

#include <string_view>

namespace tc::events {

// The diver is back on the ship with the catch; carries the diver's world position.
inline constexpr std::string_view kFinisAnimFish = "FinisAnimFish";

}  // namespace tc::events
