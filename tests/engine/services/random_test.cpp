/*
 * Checks the shared random source and the generators it makes: the limits of each kind of range,
 * an even spread, and equal results for equal seeds. Every source is built from a fixed seed, so a
 * run gives the same draws each time and the statistical checks do not pass on one run and fail on
 * the next. Float ranges include both ends, while integer ranges leave out their maximum. Sequence
 * collects draws into a list so that two sources can be compared as a whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/services/shared_random.h"

namespace {

using tc::SeededGenerator;
using tc::SharedRandom;

TEST(SharedRandom, FloatRangesReachBothEndsAndNothingOutside) {
    const struct {
        float min, max;
    } cases[] = {
        {1.0f, std::nextafter(1.0f, 2.0f)},  // two floats only: both must come up
        {-0.5f, std::nextafter(-0.5f, 0.0f)},
        {5.0f, 5.0f},         // a single value
        {3.0f, -3.0f},        // ends given the other way round
        {-FLT_MAX, FLT_MAX},  // no overflow in between
    };
    SharedRandom random(42);
    for (const auto& c : cases) {
        // Sorted here because one case gives its ends in reverse, and 3 to -3 must still stay
        // within -3 and 3.
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        bool sawLo = false, sawHi = false;
        for (int n = 0; n < 2000; ++n) {
            const float v = random.Range(c.min, c.max);
            ASSERT_TRUE(v >= lo && v <= hi) << v << " outside " << c.min << ".." << c.max;
            sawLo |= v == lo;
            sawHi |= v == hi;
        }
        // Exact hits on the ends can be expected only where there are very few floats to choose
        // from. The step above 1.0 is about 0.00000012 wide and is checked, a width of 6 is not.
        // For the widest case the difference overflows to infinity, which also skips the check.
        if (hi - lo <= 1e-6f) {
            EXPECT_TRUE(sawLo && sawHi) << c.min << ".." << c.max;
        }
    }
}

TEST(SharedRandom, ValueCoversTheUnitIntervalInclusive) {
    SharedRandom random(7);
    // Each starts at the opposite end, so the first draw replaces both. The ends themselves are
    // not demanded, only draws within 0.001 of them.
    float lo = 1, hi = 0;
    for (int n = 0; n < 100000; ++n) {
        const float v = random.value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(SharedRandom, IntRangesExcludeTheirMaximum) {
    const struct {
        int min, max;
        std::set<int> expected;  // every value that must come up; empty: just stay in range
    } cases[] = {
        {0, 3, {0, 1, 2}},
        {-2, 1, {-2, -1, 0}},
        {5, 6, {5}},
        {4, 4, {4}},  // empty: the minimum
        {9, 2, {9}},  // reversed: the minimum
        {INT_MIN, INT_MAX, {}},
        {INT_MAX - 1, INT_MAX, {INT_MAX - 1}},
    };
    SharedRandom random(1);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int n = 0; n < 500; ++n) {
            const int v = random.Range(c.min, c.max);
            // With an empty or reversed range no value can be below the maximum, so the bounds
            // check would fail. Those cases rely on the expected set: 9 to 2 must give only 9.
            if (c.max > c.min) {
                ASSERT_TRUE(v >= c.min && v < c.max) << v;
            }
            seen.insert(v);
        }
        if (!c.expected.empty()) {
            // Comparing whole sets catches a value that never comes up as well as one that should
            // not.
            EXPECT_EQ(seen, c.expected) << c.min << ".." << c.max;
        }
    }
}

TEST(SharedRandom, IntRangesAreEven) {
    SharedRandom random(99);
    std::vector<int> counts(6);
    const int draws = 60000;
    for (int n = 0; n < draws; ++n) {
        ++counts[random.Range(0, 6)];
    }
    for (int c : counts) {
        // The fair share is 10000 and the tolerance 1000. Chance alone moves a count by roughly 91
        // (one standard deviation), so only a real bias can fail this.
        EXPECT_NEAR(c, draws / 6, draws / 60);  // within 10% of the fair share
    }
}

// Takes 32 draws in order. The callable is copied, but those passed in hold their generator by
// reference, so the draws advance the caller's generator.
template <class Draw>
std::vector<double> Sequence(Draw draw) {
    std::vector<double> out;
    for (int n = 0; n < 32; ++n) {
        out.push_back(draw());
    }
    return out;
}

TEST(SharedRandom, TheSameSeedGivesTheSameNumbers) {
    SharedRandom a(2026), b(2026), c(2027);
    auto draw = [](SharedRandom& r) {
        // Adds one draw of each kind, so a difference in any of the three changes the number.
        return [&r] { return r.Range(-10.0f, 10.0f) + r.Range(0, 1000) + r.value(); };
    };
    const auto first = Sequence(draw(a));
    EXPECT_EQ(first, Sequence(draw(b)));
    EXPECT_NE(first, Sequence(draw(c)));
}

TEST(SeededGenerator, IsDeterministicBySeedAndInRange) {
    const std::int32_t seeds[] = {0, 1, -1, INT32_MIN, INT32_MAX, 123456789};
    // Holds one sequence per seed. Two seeds that led to the same numbers, such as 1 and -1 if the
    // sign were dropped, would leave fewer entries than seeds.
    std::set<std::vector<double>> distinct;
    for (std::int32_t seed : seeds) {
        SeededGenerator a(seed), b(seed);
        auto draw = [](SeededGenerator& g) {
            return [&g] { return g.Next(0, 1 << 20) + g.NextDouble(); };
        };
        const auto seq = Sequence(draw(a));
        EXPECT_EQ(seq, Sequence(draw(b))) << seed;
        distinct.insert(seq);
    }
    EXPECT_EQ(distinct.size(), std::size(seeds));

    SeededGenerator g(5);
    EXPECT_EQ(g.Next(3, 3), 3);
    // A reversed range gives its first argument, as an empty one does.
    EXPECT_EQ(g.Next(3, -3), 3);
    for (int n = 0; n < 10000; ++n) {
        const double d = g.NextDouble();
        ASSERT_TRUE(d >= 0.0 && d < 1.0) << d;
        const int i = g.Next(-3, 3);
        ASSERT_TRUE(i >= -3 && i < 3) << i;
    }
}

// The generator depends only on the seed it is given: the source's own seed 3 plays no part, so it
// matches one built directly from 77.
TEST(SharedRandom, MakesGeneratorsThatMatchTheirSeed) {
    SharedRandom random(3);
    auto made = random.MakeGenerator(77);
    SeededGenerator direct(77);
    for (int n = 0; n < 16; ++n) {
        EXPECT_EQ(made->Next(0, 1000), direct.Next(0, 1000));
    }
}

}  // namespace
