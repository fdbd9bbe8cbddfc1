// Interface pictures named by the content: descriptions and picture files are read through the
// content folder, and a missing, broken or unsafe name is one content error naming it, never a
// crash. The shipped content has a picture for every sprite it names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "engine/content/content_files.h"
#include "engine/services/capturing_log.h"
#include "renderer/pictures.h"
#include "test_names.h"

namespace tc::renderer {
namespace {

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
        {"star", "ui/star.json at /shape: expected one of rect, roundedRect, circle"},
        {"junk", "ui/junk.png: not a picture the window can read"},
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
}  // namespace tc::renderer
