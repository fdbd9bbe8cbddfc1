// Interface pictures named by the content: descriptions are read strictly, picture files are
// read through the content folder, and a missing, broken or unsafe name is one content error
// naming it, never a crash. The shipped content has a picture for every sprite it names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "desktop/pictures.h"
#include "engine/content/content_files.h"
#include "engine/services/capturing_log.h"
#include "test_names.h"

namespace tc::desktop {
namespace {

struct BadPicture {
    const char* name;
    const char* json;
    const char* problem;
};

void PrintTo(const BadPicture& c, std::ostream* os) {
    *os << c.name;
}

const BadPicture kBad[] = {
    {"NotJson", "{\"shape\": ", "not valid JSON"},
    {"NotAnObject", "[1, 2]", "the top level must be an object"},
    {"UnknownShape", R"({"shape": "star"})", "at /shape"},
    {"UnknownField", R"({"colour": [1, 1, 1, 1]})", "at /colour: unknown field"},
    {"ShortColor", R"({"color": [1, 1, 1]})", "at /color: expected [r, g, b, a]"},
    {"ColorNotNumbers", R"({"color": [1, "x", 1, 1]})", "at /color/1: expected a number"},
    {"RadiusTooLarge", R"({"radius": 3})", "at /radius: must be from 0 to 0.5"},
    {"NegativeBorder", R"({"border": -1})", "at /border: must be from 0 to 200"},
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
    EXPECT_EQ(p.color, glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_FLOAT_EQ(p.radius, 0.1f);
    EXPECT_FLOAT_EQ(p.border, 4.0f);
    EXPECT_FLOAT_EQ(p.shade, 0.3f);
}

TEST(Pictures, MissingBrokenAndUnsafeNamesAreContentErrorsOnce) {
    auto files = std::make_shared<MemoryContentFiles>();
    files->Add("ui/btn.json", R"({"shape": "circle", "radius": 0.1})");
    files->Add("ui/wide.json", R"({"radius": 9})");
    files->Add("ui/star.json", R"({"shape": "star"})");
    files->Add("ui/junk.png", "not a png at all");
    CapturingLog log;
    PictureLibrary pictures(files, &log);

    const Picture& btn = pictures.Get("btn", nullptr);
    ASSERT_TRUE(btn.generated);
    EXPECT_EQ(btn.generated->shape, GeneratedPicture::Shape::Circle);
    EXPECT_FLOAT_EQ(btn.generated->radius, 0.1f);
    EXPECT_EQ(pictures.errors(), 0);

    struct Case {
        const char* name;
        const char* words;
    } cases[] = {
        {"btn_gone", "missing picture \"btn_gone\" (neither ui/btn_gone.json nor ui/btn_gone.png"},
        {"wide", "ui/wide.json at /radius: must be from 0 to 0.5"},
        {"star", "ui/star.json at /shape"},
        {"junk", "ui/junk.png: not a picture stb_image can read"},
        {"../ui/btn", "is not a plain name"},
        {"/etc/passwd", "is not a plain name"},
        {"a\nb", "\"a\\nb\" is not a plain name"},
    };
    std::size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture& p = pictures.Get(c.name, nullptr);
        EXPECT_TRUE(p.missing);
        EXPECT_EQ(p.texture, 0u);
        EXPECT_FALSE(p.generated);
        pictures.Get(c.name, nullptr);  // shown again next frame: no second line
        ++expected;
        const auto errors = log.Messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), expected);
        EXPECT_NE(errors.back().find(c.words), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find("broken content"), std::string::npos);
        EXPECT_EQ(errors.back().find('\n'), std::string::npos);
    }
}

TEST(Pictures, ShippedContentHasEveryPictureItNames) {
    // Every sprite name written in the shipped scenes and prefabs, including the two the shop
    // switches its buttons between.
    const std::regex named(R"re("(sprite|activeBtn|disableBtn)"\s*:\s*"([^"]+)")re");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TIDECATCH_CONTENT_DIR)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
            names.insert((*it)[2].str());
    }
    ASSERT_FALSE(names.empty());
    CapturingLog log;
    PictureLibrary pictures(std::make_shared<DiskContentFiles>(TIDECATCH_CONTENT_DIR), &log);
    for (const std::string& name : names) {
        // Picture files would need a GL context; the shipped pictures are all descriptions.
        EXPECT_TRUE(pictures.Get(name, nullptr).generated) << name;
    }
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

}  // namespace
}  // namespace tc::desktop
