// Generated picture descriptions are read strictly: every broken member is named by its JSON
// pointer, nothing out of range gets through, and a well-formed one gives every field.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/picture_description.h"
#include "test_names.h"

namespace tc {
namespace {

// One rejected input. The pointer must match exactly, while problem need only occur somewhere in
// the returned message, so wording around it can change freely.
struct BadPicture {
    const char* name;
    const char* json;
    const char* pointer;
    const char* problem;
};

// GoogleTest finds this by argument type; without it a failure would print the struct's raw bytes.
void PrintTo(const BadPicture& c, std::ostream* os) {
    *os << c.name;
}

// An empty pointer stands for the whole document. In a JSON pointer a slash inside a name is
// written ~1, so the field a/b is reported as /a~1b. The long label has 21 characters against the
// limit of 16, and 1e300 does not even fit in a float, yet it must give the ordinary range
// message.
const BadPicture kBad[] = {
    {"NotJson", "{\"shape\": ", "", "a picture file holds"},
    {"NotAnObject", "[1, 2]", "", "a picture file holds"},
    {"UnknownShape", R"({"shape": "star"})", "/shape", "expected one of rect, roundedRect, circle"},
    {"ShapeNotText", R"({"shape": 3})", "/shape", "expected one of rect, roundedRect, circle"},
    {"UnknownField", R"({"colour": [1, 1, 1, 1]})", "/colour", "unknown field \"colour\""},
    {"FieldNameEscaped", R"({"a/b": 1})", "/a~1b", "unknown field \"a/b\""},
    {"ShortColor", R"({"color": [1, 1, 1]})", "/color", "expected an array of 4 numbers"},
    {"ColorNotNumbers", R"({"borderColor": [1, "x", 1, 1]})", "/borderColor",
     "expected an array of 4 numbers"},
    {"RadiusTooLarge", R"({"radius": 3})", "/radius", "must be from 0 to 0.5"},
    {"NegativeBorder", R"({"border": -1})", "/border", "must be from 0 to 200"},
    {"HugeBorder", R"({"border": 1e300})", "/border", "must be from 0 to 200"},
    {"ShadeNotNumber", R"({"shade": "dark"})", "/shade", "expected a number"},
    {"LabelNotText", R"({"label": 1})", "/label", "expected a text of at most 16"},
    {"LabelTooLong", R"({"label": "A WHOLE SENTENCE HERE"})", "/label",
     "expected a text of at most 16"},
    {"LabelColorShort", R"({"labelColor": [1, 1]})", "/labelColor",
     "expected an array of 4 numbers"},
};

class BrokenPicture : public ::testing::TestWithParam<BadPicture> {};

TEST_P(BrokenPicture, NamesTheMemberAndTheProblem) {
    GeneratedPicture p;
    // Starts with text in it, so the cases that expect an empty pointer pass only if the parser
    // clears it.
    std::string pointer = "stale";
    const std::string problem = ParseGeneratedPicture(GetParam().json, p, pointer);
    EXPECT_EQ(pointer, GetParam().pointer);
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrokenPicture, ::testing::ValuesIn(kBad), tc::test::CaseName());

TEST(PictureDescription, ReadsEveryField) {
    GeneratedPicture p;
    std::string pointer;
    // An empty result means success. A failure stops the test here, since the fields below would
    // then mean nothing.
    ASSERT_EQ(ParseGeneratedPicture(R"({"shape": "circle", "color": [0.5, 0.25, 1, 0.75],
        "radius": 0.1, "border": 4, "borderColor": [0, 0, 0, 1], "shade": 0.3,
        "label": "ON", "labelColor": [1, 1, 0, 1]})",
                                    p, pointer),
              "");
    EXPECT_EQ(p.shape, GeneratedPicture::Shape::Circle);
    // These fractions are exact in binary, so plain equality works; 0.1 and 0.3 are not, hence the
    // float comparisons for radius and shade.
    EXPECT_EQ(p.color, glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_FLOAT_EQ(p.radius, 0.1f);
    EXPECT_FLOAT_EQ(p.border, 4.0f);
    EXPECT_EQ(p.borderColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(p.shade, 0.3f);
    EXPECT_EQ(p.label, "ON");
    EXPECT_EQ(p.labelColor, glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace tc
