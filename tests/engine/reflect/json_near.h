/*
 * Compares two JSON values recursively and reports the first difference together with its path and
 * both values. Numbers may differ by an absolute tolerance, arrays are compared by position, and
 * everything else must match exactly. The result is an AssertionResult, so a test can pass it
 * straight to EXPECT_TRUE and get the explanation.
 */
#pragma once
// JSON comparison for round-trip tests: numbers within a tolerance (rotations go through a
// quaternion and back), objects by their members whatever the order.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/reflect/reflection_json.h"

namespace tc::test {

inline ::testing::AssertionResult JsonNear(const Json& expected, const Json& actual,
                                           double tolerance = 1e-3, const std::string& at = "") {
    auto differ = [&](const std::string& why) {
        return ::testing::AssertionFailure() << "at \"" << at << "\": " << why << "\n  expected "
                                             << expected.dump() << "\n  actual   " << actual.dump();
    };
    // Comes before the type check because JSON keeps integers and floating-point numbers as
    // different types, and 1 must match 1.0.
    if (expected.is_number() && actual.is_number()) {
        if (std::fabs(expected.get<double>() - actual.get<double>()) > tolerance)
            return differ("numbers differ");
        return ::testing::AssertionSuccess();
    }
    if (expected.type() != actual.type())
        return differ("types differ");
    if (expected.is_object()) {
        // With equal counts, finding each expected key in actual is enough to show that there are
        // no extra ones.
        if (expected.size() != actual.size())
            return differ("member counts differ");
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!actual.contains(it.key()))
                return differ("member \"" + it.key() + "\" missing");
            auto r = JsonNear(it.value(), actual[it.key()], tolerance, at + "/" + it.key());
            if (!r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (expected.is_array()) {
        if (expected.size() != actual.size())
            return differ("lengths differ");
        for (std::size_t i = 0; i < expected.size(); ++i) {
            auto r = JsonNear(expected[i], actual[i], tolerance, at + "/" + std::to_string(i));
            if (!r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    // Strings, booleans and null get here and are compared exactly.
    if (expected != actual)
        return differ("values differ");
    return ::testing::AssertionSuccess();
}

}  // namespace tc::test
