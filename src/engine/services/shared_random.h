#pragma once
// The shared uniform source and the seeded generators it hands out.

#include <cstdint>
#include <memory>

#include "engine/services/pcg32.h"
#include "platform/random.h"

namespace tc {

// A generator seeded with a 32-bit value; the same seed gives the same numbers everywhere.
class SeededGenerator final : public RandomGenerator {
  public:
    explicit SeededGenerator(std::int32_t seed)
        : pcg_(static_cast<std::uint32_t>(seed), 0x5eed5eed5eedULL) {}
    int Next(int minInclusive, int maxExclusive) override {
        return pcg_.IntRange(minInclusive, maxExclusive);
    }
    double NextDouble() override { return pcg_.UnitExclusive(); }

  private:
    Pcg32 pcg_;
};

class SharedRandom final : public Random {
  public:
    explicit SharedRandom(std::uint64_t seed) : pcg_(seed) {}

    // Uniform in [min, max], both ends possible; the order of the ends does not matter.
    float Range(float min, float max) override;
    int Range(int min, int max) override { return pcg_.IntRange(min, max); }
    float value() override { return pcg_.UnitInclusive(); }
    std::unique_ptr<RandomGenerator> MakeGenerator(std::int32_t seed) override {
        return std::make_unique<SeededGenerator>(seed);
    }

  private:
    Pcg32 pcg_;
};

}  // namespace tc
