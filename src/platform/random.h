#pragma once
// Random numbers: the shared uniform source and seeded generators.

#include <cstdint>
#include <memory>

namespace tc {

class RandomGenerator {
  public:
    virtual ~RandomGenerator() = default;
    // Uniform int in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    virtual int Next(int minInclusive, int maxExclusive) = 0;
    // Uniform double in [0, 1).
    virtual double NextDouble() = 0;
};

class Random {
  public:
    virtual ~Random() = default;
    // Uniform float in [min, max], both ends possible.
    virtual float Range(float min, float max) = 0;
    // Uniform int in [min, max), max excluded; returns min when max <= min.
    virtual int Range(int min, int max) = 0;
    // Uniform float in [0, 1].
    virtual float value() = 0;
    // A new generator seeded with the given 32-bit value.
    virtual std::unique_ptr<RandomGenerator> MakeGenerator(std::int32_t seed) = 0;
};

}  // namespace tc
