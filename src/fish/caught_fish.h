#pragma once
// One fish of the catch, kept from the start of its flight to the counter until the sale.

#include <cstdint>
#include <string>

struct CaughtFish {
    std::string fishId;
    std::int32_t multipleCoin = 1;  // 1 normal, 2 gold, 5 diamond

    bool operator==(const CaughtFish&) const = default;
};
