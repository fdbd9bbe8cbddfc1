// The C library's number text (what the browser build uses) gives the same text and the same
// values as std::to_chars / std::from_chars, so a save written in either build reads the same in
// the other.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/services/float_chars.h"

namespace tc::float_chars {
namespace {

// The two writers return the end of the text they wrote, so the string is cut at that pointer and
// needs no terminator in the buffer.
template <class F>
std::string General(F value, int precision, bool useFallback) {
    char buf[64];
    char* end = useFallback ? fallback::WriteGeneral(buf, buf + sizeof buf, value, precision)
                            : WriteGeneral(buf, buf + sizeof buf, value, precision);
    return std::string(buf, end);
}

template <class F>
std::string Shortest(F value, bool useFallback) {
    char buf[64];
    char* end = useFallback ? fallback::WriteShortest(buf, buf + sizeof buf, value)
                            : WriteShortest(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

// The values sit at edges: 5e-324 and 1e-310 are subnormal doubles, 16777217 is 2^24 + 1 and has
// no exact float, and 1.17549435e-38 is the smallest normal float.
const double kValues[] = {0.1,       1.0 / 3.0,  123456789.125, 1e-7,       2.5e21,
                          -0.000123, 1e300,      5e-324,        16777217.0, 0.5,
                          -1234.5,   99999999.0, 1e-310,        3.0e38,     1.17549435e-38};

TEST(FloatChars, FallbackWritesTheStandardText) {
    for (double v : kValues) {
        for (int precision : {7, 15}) {
            EXPECT_EQ(General(v, precision, true), General(v, precision, false))
                << v << " at " << precision;
        }
        // Narrowing makes new inputs rather than repeats: 16777217.0 becomes 16777216, and 1e-310
        // is far below what a float can hold.
        const float f = static_cast<float>(v);
        EXPECT_EQ(General(f, 7, true), General(f, 7, false)) << f;
        EXPECT_EQ(Shortest(f, true), Shortest(f, false)) << f;
        EXPECT_EQ(Shortest(v, true), Shortest(v, false)) << v;
    }
}

TEST(FloatChars, FallbackReadsAsTheStandardDoes) {
    // The flag speaks of the float reading only. 1E39 is above the largest float, about 3.4E38,
    // and 1E-50 is below the smallest subnormal, about 1.4E-45.
    struct Case {
        const char* text;
        bool outOfRange;
    } cases[] = {
        {"0.1", false},           {"1E-7", false}, {"3.4028235E38", false}, {"1E39", true},
        {"123456789.125", false}, {"-2.5", false}, {"1E-50", true},         {"7", false},
    };
    for (const Case& c : cases) {
        const std::string t = c.text;
        float standard = 0.0f;
        float ours = 0.0f;
        auto a = ReadGeneral(t.data(), t.data() + t.size(), standard);
        auto b = fallback::ReadGeneral(t.data(), t.data() + t.size(), ours);
        EXPECT_EQ(b.ec == std::errc::result_out_of_range, c.outOfRange) << t;
        EXPECT_EQ(a.ec, b.ec) << t;
        // Equal end pointers show that both readers took the same characters, which the value
        // alone would not.
        EXPECT_EQ(a.ptr, b.ptr) << t;
        if (!c.outOfRange) {
            EXPECT_EQ(standard, ours) << t;
        }
        // Each of these texts fits a double, 1E39 and 1E-50 included, so here the values are
        // compared without a condition.
        double standardD = 0.0;
        double oursD = 0.0;
        auto ad = ReadGeneral(t.data(), t.data() + t.size(), standardD);
        auto bd = fallback::ReadGeneral(t.data(), t.data() + t.size(), oursD);
        EXPECT_EQ(ad.ec, bd.ec) << t;
        EXPECT_EQ(standardD, oursD) << t;
    }
}

}  // namespace
}  // namespace tc::float_chars
