/*
 * Checks the easing curves, which turn progress from 0 to 1 into an eased value. Rules that hold
 * for the curves in general run over two tables, one of single eases and one of in, out and in-out
 * families, while a third list pins separate points to known numbers. The last test turns each
 * ease into its name and back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/eases.h"

namespace tc {
namespace {

// The three variants of one curve, kept together so that they can be tested against each other.
// Linear has no such variants and is left out of the table.
struct EaseFamily {
    Ease in, out, inOut;
};

constexpr EaseFamily kFamilies[] = {
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
};

// A new ease has to be added here by hand, or the end point and name tests will not cover it.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
    Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InExpo,  Ease::OutExpo,
    Ease::InOutExpo,  Ease::InBack, Ease::OutBack, Ease::InOutBack,
};

TEST(Eases, EveryEaseMeetsItsEndsExactly) {
    for (Ease e : kAll) {
        SCOPED_TRACE(std::string(EaseName(e)));
        // The ends are compared exactly, without a tolerance, so that a finished tween lands on
        // its target and not just near it.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        // Progress outside [0, 1] (a late step, a rewind past the start) stays on the ends.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // Progress that is not a number counts as the start, so it cannot spread into the animated
        // value.
        EXPECT_EQ(EaseValue(e, std::nanf("")), 0.0f);
    }
}

TEST(Eases, OutMirrorsInAndInOutIsSymmetric) {
    for (const EaseFamily& f : kFamilies) {
        SCOPED_TRACE(std::string(EaseName(f.in)));
        for (float t : {0.1f, 0.25f, 0.4f, 0.5f, 0.7f, 0.9f}) {
            // Out is In turned round in both directions. For the quad curve at 0.25, Out gives
            // 0.4375 and In at 0.75 gives 0.5625, which add up to 1.
            EXPECT_NEAR(EaseValue(f.out, t), 1.0f - EaseValue(f.in, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(EaseValue(f.inOut, 1.0f - t), 1.0f - EaseValue(f.inOut, t), 1e-5f) << t;
        }
        EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-6f);
        // In starts slowly, Out starts fast.
        EXPECT_LT(EaseValue(f.in, 0.25f), 0.25f);
        EXPECT_GT(EaseValue(f.out, 0.25f), 0.25f);
    }
}

TEST(Eases, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The polynomial values can be worked out by hand: OutCubic at 0.5 is 1 - 0.5 * 0.5 * 0.5 =
    // 0.875, and InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. InExpo at 0.5 is 2 to the power -5,
    // or 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        // Back dips below 0 before it rises (about 9 % at t = 1/3 with the usual overshoot).
        {Ease::InBack, 1.0f / 3.0f, -0.0890f},
        {Ease::OutBack, 2.0f / 3.0f, 1.0890f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-3f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Eases, NamesRoundTrip) {
    for (Ease e : kAll)
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    // Names are matched with their case, and an unknown or empty name gives no ease at all instead
    // of a default.
    EXPECT_EQ(EaseFromName("outquad"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
}

}  // namespace
}  // namespace tc
