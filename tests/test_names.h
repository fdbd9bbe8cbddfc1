#pragma once
// Names the cases of a parameterised suite after their `name` member, so a failing case reads
// "Suite.Test/ShortVector" rather than "Suite.Test/7":
//   INSTANTIATE_TEST_SUITE_P(Kinds, Table, ::testing::ValuesIn(kCases), tc::test::CaseName());

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tc::test {

struct CaseName {
    // Test names may hold only letters, digits and '_'; anything else becomes '_'.
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    }
};

}  // namespace tc::test
