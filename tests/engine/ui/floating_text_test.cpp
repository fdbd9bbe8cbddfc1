// A floating text made from a template under the canvas: placed at a window point, raised by a
// move tween of its world y, faded, destroyed. The layout must never fight the tween.

#include <gtest/gtest.h>

#include <string>

#include <glm/gtx/io.hpp>  // prints a window size as "[ 1080.000, 1920.000]" in test logs

#include "engine/ui/ui_fixture.h"
#include "platform/ui.h"

namespace tc::test {
namespace {

// The times below are whole numbers of these frames: the 0.5 s move ends on the 10th, and the 1 s
// destroy delay falls on the 20th.
constexpr float kFrame = 0.05f;

struct FloatTextScene {
    UiWorld w;
    GameObject* canvas;
    GameObject* pattern;

    explicit FloatTextScene(glm::vec2 window) : w(window) {
        canvas = &w.Create("Canvas");
        canvas->AddComponent<Canvas>();
        pattern = &w.world.CreateTemplateObject("FloatText");
        auto& rt = pattern->AddComponent<RectTransform>();
        rt.SetSizeDelta({300, 80});
        rt.SetAnchoredPosition({-200, 400});  // where the designer left it; the spawn moves it
        pattern->AddComponent<Text>();
    }
    // Rounding can leave the summed t just under seconds; the 1e-4 margin stops that from adding a
    // frame. Run(0.5f) gives 10 frames, Run(0.2f) 4 and Run(0.35f) 7.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            w.Frame(kFrame);
    }
};

class FloatingText : public ::testing::TestWithParam<glm::vec2> {};

TEST_P(FloatingText, RisesFadesAndGoes) {
    FloatTextScene s(GetParam());
    const glm::vec3 pos{500, 800, 0};  // a window point

    GameObject& copy = s.w.world.Instantiate(*s.pattern, &s.canvas->transform());
    // Turns false once the object is destroyed. copy and text are a bare reference and pointer,
    // usable only while this holds.
    Ref<GameObject> alive = &copy;
    Text* text = copy.GetComponent<Text>();
    text->text = "+$12";
    copy.GetComponent<RectTransform>()->SetWorldPosition(pos);
    s.w.world.tweens().MoveY(copy.transform(), pos.y + 300, 0.5f);
    // A delay of 0.2 s plus a fade of 0.3 s ends together with the move.
    FadeText(*text, 0.0f, 0.3f).SetDelay(0.2f);
    s.w.world.Destroy(copy, 1.0f);

    EXPECT_NEAR(copy.transform().position().x, pos.x, 1e-3f);
    EXPECT_NEAR(copy.transform().position().y, pos.y, 1e-3f);
    s.Run(0.5f);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(copy.transform().position().x, 500.0f, 1e-3f);
    // 800 + 300 in each window, even where that lies above the top edge (960 or 1080).
    EXPECT_NEAR(copy.transform().position().y, 1100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(text->alpha(), 0.0f);
    // Both tweens are over by now, so only the layout could still move the object.
    s.Run(0.2f);
    EXPECT_NEAR(copy.transform().position().y, 1100.0f, 1e-3f) << "stays where the tween left it";
    EXPECT_NEAR(copy.GetComponent<RectTransform>()->screenRect().center().y, 1100.0f, 1e-3f);
    // The total reaches 1.05 s, past the destroy delay.
    s.Run(0.35f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(s.pattern->GetComponent<Text>()->text, "") << "the template is untouched";
}

INSTANTIATE_TEST_SUITE_P(Windows, FloatingText,
                         ::testing::Values(glm::vec2(1080, 1920), glm::vec2(540, 960),
                                           glm::vec2(1920, 1080)),
                         [](const auto& info) {
                             // Test names take only letters, digits and underscores; without the
                             // cast to int, to_string would put a decimal point in.
                             return "window" + std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });

TEST(FloatingText, CopyKeepsTheTemplatesLayoutOrTheGivenPoint) {
    FloatTextScene s({540, 960});
    GameObject& asLaidOut = s.w.world.Instantiate(*s.pattern, &s.canvas->transform());
    EXPECT_EQ(asLaidOut.GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(-200, 400));
    // The canvas centre (540, 960) plus (-200, 400) is (340, 1360) in reference pixels; this
    // window halves it.
    EXPECT_EQ(glm::vec2(asLaidOut.transform().position()), glm::vec2(170, 680));

    GameObject& atPoint = s.w.world.Instantiate(*s.pattern, {100, 50, 0}, glm::quat(1, 0, 0, 0),
                                                &s.canvas->transform());
    EXPECT_EQ(glm::vec2(atPoint.transform().position()), glm::vec2(100, 50));
    s.w.Frame();
    EXPECT_EQ(glm::vec2(atPoint.transform().position()), glm::vec2(100, 50));
    // Window point (100, 50) is (200, 100) in reference pixels; less the centre (540, 960), that
    // leaves (-340, -860).
    EXPECT_EQ(atPoint.GetComponent<RectTransform>()->anchoredPosition(), glm::vec2(-340, -860));
}

}  // namespace
}  // namespace tc::test
