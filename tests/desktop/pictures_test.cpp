// Interface pictures named by the content: generated descriptions are read strictly, a missing
// or unsafe name is one content error naming it and the object showing it, never a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_names.h"
#include "desktop/pictures.h"
#include "engine/services/capturing_log.h"

namespace tc::desktop {
namespace {

// Checks the parser of generated picture descriptions and the library that looks pictures up by
// name. Broken descriptions run as parameterised cases, each expecting a fragment of the problem
// text the parser returns; an empty text means success. The library test works on a temporary
// folder holding one good and one broken description, and follows each name to the returned
// picture, the error count and the logged line.
struct BadPicture {
    const char* name;
    const char* json;
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadPicture; without it a failing case would be printed as raw bytes.
void PrintTo(const BadPicture& c, std::ostream* os) {
    *os << c.name;
}

// Places are JSON paths with indexes from zero: in ColorNotNumbers "x" is the second element,
// hence /color/1. The range rows stop at "must be from", so a limit may move without a change here
// as long as 3 and -1 stay outside it.
const BadPicture kBad[] = {
    {"NotJson", "{\"shape\": ", "not valid JSON"},
    {"NotAnObject", "[1, 2]", "the top level must be an object"},
    {"UnknownShape", R"({"shape": "star"})", "at /shape"},
    {"UnknownField", R"({"colour": [1, 1, 1, 1]})", "at /colour: unknown field"},
    {"ShortColor", R"({"color": [1, 1, 1]})", "at /color: expected [r, g, b, a]"},
    {"ColorNotNumbers", R"({"color": [1, "x", 1, 1]})", "at /color/1: expected a number"},
    {"RadiusTooLarge", R"({"radius": 3})", "at /radius: must be from"},
    {"NegativeBorder", R"({"border": -1})", "at /border: must be from"},
    {"ShadeNotNumber", R"({"shade": "dark"})", "at /shade: expected a number"},
};

class BrokenPicture : public ::testing::TestWithParam<BadPicture> {};

TEST_P(BrokenPicture, NamesTheProblem) {
    GeneratedPicture p;
    const std::string problem = ParseGeneratedPicture(GetParam().json, p);
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrokenPicture, ::testing::ValuesIn(kBad), tc::test::CaseName());

TEST(Pictures, GeneratedPictureReadsEveryField) {
    GeneratedPicture p;
    ASSERT_EQ(ParseGeneratedPicture(R"({"shape": "circle", "color": [0.5, 0.25, 1, 0.75],
        "radius": 0.1, "border": 4, "borderColor": [0, 0, 0, 1], "shade": 0.3})",
                                    p),
              "");
    EXPECT_EQ(p.shape, GeneratedPicture::Shape::Circle);
    // These four values have exact binary forms, so plain equality holds; 0.1 and 0.3 below do
    // not, hence the float comparison.
    EXPECT_EQ(p.color, glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_FLOAT_EQ(p.radius, 0.1f);
    EXPECT_FLOAT_EQ(p.border, 4.0f);
    EXPECT_FLOAT_EQ(p.shade, 0.3f);
}

class PictureFolder : public ::testing::Test {
  protected:
    PictureFolder() {
        // The test's name keeps tests of this fixture apart in the shared temporary directory;
        // current_test_info() is already set when a fixture is constructed.
        dir = std::filesystem::temp_directory_path() /
              ("tidecatch-pictures-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "ui");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the test body reads it.
        std::ofstream(dir / "ui" / "btn.json") << R"({"shape": "roundedRect"})";
        std::ofstream(dir / "ui" / "bad.json") << R"({"shape": "roundedRect", "radius": 9})";
    }
    ~PictureFolder() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    CapturingLog log;
};

TEST_F(PictureFolder, MissingAndUnsafeNamesAreContentErrorsOnce) {
    PictureLibrary pictures(dir.string(), &log);
    EXPECT_TRUE(pictures.Get("btn", nullptr).generated.has_value());
    EXPECT_EQ(pictures.errors(), 0);

    // Seen from the ui folder, "../ui/btn" leads to the btn.json that exists, so it has to be
    // refused for its form and not for being absent. The line break in the last name must be
    // logged as a backslash and an n, which keeps the error on one line.
    struct Case {
        const char* name;
        const char* words;
    } cases[] = {
        {"btn_gone", "missing picture \"btn_gone\""}, {"bad", "ui/bad.json at /radius"},
        {"../ui/btn", "is not a plain name"},         {"/etc/passwd", "is not a plain name"},
        {"a\nb", "\"a\\nb\" is not a plain name"},
    };
    // Runs across all cases: each name adds exactly one error, so after the third case both the
    // counter and the log stand at 3.
    int expected = 0;
    for (const Case& c : cases) {
        const Picture& p = pictures.Get(c.name, nullptr);
        EXPECT_TRUE(p.missing) << c.name;
        EXPECT_EQ(p.texture, 0u) << c.name;
        EXPECT_FALSE(p.generated.has_value()) << c.name;
        pictures.Get(c.name, nullptr);  // shown again next frame: no second line
        ++expected;
        EXPECT_EQ(pictures.errors(), expected) << c.name;
        const auto errors = log.Messages(LogLevel::Error);
        // Stops the test here on a mismatch, because back() on an empty vector is undefined.
        ASSERT_EQ(errors.size(), static_cast<std::size_t>(expected));
        EXPECT_NE(errors.back().find(c.words), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find("broken content"), std::string::npos);
    }
}

}  // namespace
}  // namespace tc::desktop
