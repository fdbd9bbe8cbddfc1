// Implements dive_rooms.h.

#include "fish/dive_rooms.h"

#include <cstddef>

namespace dive_rooms {

namespace {

// Shares of the capacity, in percent, that make each room's catch threshold, by room count.
const std::vector<int>& ThresholdShares(int rooms) {
    static const std::vector<std::vector<int>> shares = {
        {}, {}, {20, 80}, {20, 20, 60}, {20, 20, 20, 40}, {20, 20, 20, 20, 20}};
    return shares.at(static_cast<std::size_t>(rooms));
}

// Percent of the dive's fish that room `room` receives; -1 for a room the table does not cover.
int RoomFishPercent(int rooms, int room) {
    static const std::vector<std::vector<int>> percents = {
        {100}, {50, 100}, {30, 60, 100}, {25, 50, 75, 100}, {20, 40, 60, 80, 100}};
    if (rooms < 1 || rooms > 5 || room < 0 || room >= rooms)
        return -1;
    return percents[static_cast<std::size_t>(rooms - 1)][static_cast<std::size_t>(room)];
}

}  // namespace

int RoomCountFor(int capacity) {
    if (capacity <= 1)
        return 1;
    if (capacity <= 5)
        return 2;
    if (capacity <= 10)
        return 3;
    if (capacity <= 15)
        return 4;
    return 5;
}

std::vector<int> Thresholds(int capacity, int rooms) {
    std::vector<int> out;
    for (int share : ThresholdShares(rooms)) {
        const long long scaled = static_cast<long long>(capacity) * share;
        out.push_back(scaled < 100 ? 1 : static_cast<int>(scaled / 100));
    }
    return out;
}

std::optional<int> FishInRoom(int countFish, int rooms, int room) {
    const int percent = RoomFishPercent(rooms, room);
    if (percent < 0)
        return std::nullopt;
    return static_cast<int>(static_cast<long long>(countFish) * percent / 100);
}

}  // namespace dive_rooms
