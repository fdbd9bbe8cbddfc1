#pragma once
// PCG32 (XSH-RR, 64-bit state): small, fast and statistically sound, and, unlike the standard
// library's distributions, it gives the same numbers with every compiler and library, which the
// bot's reproducible runs rely on. The ranges below are built on it by hand for the same reason.

#include <cstdint>

namespace tc {

class Pcg32 {
  public:
    explicit Pcg32(std::uint64_t seed, std::uint64_t stream = 0xda3e39cb94b95bdbULL)
        : inc_((stream << 1u) | 1u) {
        Next();
        state_ += seed;
        Next();
    }

    std::uint32_t Next() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform in [0, n), without modulo bias; n > 0.
    std::uint32_t Below(std::uint32_t n) {
        std::uint64_t m = std::uint64_t{Next()} * n;
        auto low = static_cast<std::uint32_t>(m);
        if (low < n) {
            const std::uint32_t threshold = (0u - n) % n;
            while (low < threshold) {
                m = std::uint64_t{Next()} * n;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<std::uint32_t>(m >> 32u);
    }

    // Uniform int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int IntRange(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
        return static_cast<int>(std::int64_t{minInclusive} + Below(span));
    }

    // Uniform in [0, 1], both ends possible (24 bits, the precision of a float).
    float UnitInclusive() {
        return static_cast<float>(static_cast<double>(Next() >> 8u) / 16777215.0);
    }

    // Uniform in [0, 1) with 53 random bits.
    double UnitExclusive() {
        const std::uint32_t a = Next() >> 5u, b = Next() >> 6u;
        return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
    }

  private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_;
};

}  // namespace tc
