// The letterboxed game screen and the pointer's way into it: bars on the long side, the screen
// centred, window points (top-left origin, high-DPI scaled) landing on the game's bottom-left
// pixels.

#include <gtest/gtest.h>

#include "renderer/game_screen.h"
#include "test_names.h"

namespace tc::renderer {
namespace {

struct FitCase {
    const char* name;
    glm::ivec2 drawable;
    glm::ivec2 origin;
    glm::ivec2 size;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

const FitCase kFits[] = {
    {"ExactPortrait", {540, 960}, {0, 0}, {540, 960}},
    {"WideGetsSideBars", {1920, 1080}, {656, 0}, {608, 1080}},
    {"TallGetsTopAndBottomBars", {540, 1200}, {0, 120}, {540, 960}},
    {"HighDpiDoubled", {1080, 1920}, {0, 0}, {1080, 1920}},
    {"Tiny", {1, 1}, {0, 0}, {1, 1}},
    {"NoArea", {0, 0}, {0, 0}, {0, 0}},
};

class Letterbox : public ::testing::TestWithParam<FitCase> {};

TEST_P(Letterbox, CentresTheLargestScreen) {
    const FitCase& c = GetParam();
    const GameScreen s = GameScreen::Fit(c.drawable);
    EXPECT_EQ(s.origin, c.origin);
    EXPECT_EQ(s.size, c.size);
}

INSTANTIATE_TEST_SUITE_P(GameScreen, Letterbox, ::testing::ValuesIn(kFits), tc::test::CaseName());

TEST(GameScreen, WindowPointsLandInGamePixels) {
    // A 1920x1080 window with side bars, drawn at double density.
    const glm::ivec2 drawable{3840, 2160};
    const GameScreen s = GameScreen::Fit(drawable);
    const glm::vec2 dpi{2.0f, 2.0f};
    // The screen's top-left corner in window points is its (0, height) in game pixels.
    const glm::vec2 topLeft = glm::vec2(s.origin) / dpi;
    EXPECT_EQ(s.FromWindow(topLeft, dpi, drawable), glm::vec2(0.0f, s.size.y));
    // Its bottom-right corner.
    const glm::vec2 bottomRight = (glm::vec2(s.origin) + glm::vec2(s.size)) / dpi;
    EXPECT_EQ(s.FromWindow(bottomRight, dpi, drawable), glm::vec2(s.size.x, 0.0f));
    // A point in the left bar falls outside the game screen.
    EXPECT_LT(s.FromWindow({10.0f, 500.0f}, dpi, drawable).x, 0.0f);
}

}  // namespace
}  // namespace tc::renderer
