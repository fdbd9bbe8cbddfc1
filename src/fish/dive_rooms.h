#pragma once
// How a dive is laid out from its capacity: the number of rooms, each room's catch threshold and
// the share of the dive's fish each room receives.

#include <optional>
#include <vector>

namespace dive_rooms {

// Rooms of a dive with this capacity, 1 to 5.
int RoomCountFor(int capacity);
// Catch thresholds, one per room, for a dive of `rooms` rooms with this capacity (none for one
// room); a threshold is never below one fish.
std::vector<int> Thresholds(int capacity, int rooms);
// The fish room `room` (counted from 0) receives of a dive sized for `countFish` fish over
// `rooms` rooms; the last room gets them all. Nothing for a room past the table: it receives as
// many as the one before.
std::optional<int> FishInRoom(int countFish, int rooms, int room);

}  // namespace dive_rooms
