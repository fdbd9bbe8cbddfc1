// Floating texts: made from the template under the canvas at a window point, rising 300 of the
// canvas's reference pixels in 0.5 s whatever the window size, faded from 0.2 s, gone at 1 s.

#include <gtest/gtest.h>

#include <string>

#include "interface_fixture.h"

namespace ui_test {
namespace {

TEST_F(InterfaceTest, AFloatTextRisesThreeHundredReferencePixelsAndGoesAfterOneSecond) {
    const glm::vec2 windows[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {2160, 3840}};
    for (glm::vec2 window : windows) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        Launch();
        InterfaceTest& s = *this;
        s.Start(window);
        // The counter's screen point: (500, 800) of the reference space, in window pixels.
        const glm::vec2 at = s.canvas->ReferenceToWindow({500, 800});
        s.ui->SpawnFloatText("+$12", glm::vec3(at, 0));

        const auto& children = s.canvasObject->transform().children();
        tc::GameObject& copy = children.back()->gameObject();
        tc::Ref<tc::GameObject> alive = &copy;
        tc::Text* text = copy.GetComponent<tc::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "+$12");
        EXPECT_EQ(s.pattern->GetComponent<tc::Text>()->text, "") << "the template is untouched";
        EXPECT_NEAR(copy.transform().position().y, at.y, 1e-3f);

        s.Run(0.2f);
        EXPECT_FLOAT_EQ(text->alpha(), 1.0f) << "the fade waits 0.2 s";
        s.Run(0.3f);
        const glm::vec2 reference = s.canvas->WindowToReference(copy.transform().position());
        EXPECT_NEAR(reference.x, 500.0f, 1e-2f);
        EXPECT_NEAR(reference.y, 1100.0f, 1e-2f);
        EXPECT_FLOAT_EQ(text->alpha(), 0.0f);
        s.Run(0.45f);
        EXPECT_TRUE(alive) << "still there just before 1 s";
        s.Run(0.1f);
        EXPECT_FALSE(alive);
        world.reset();
    }
}

TEST_F(InterfaceTest, AFloatTextAtAScreenPointRisesToThreeHundredAbove) {
    Start();
    ui->SpawnFloatText("+$12", {500, 800, 0});
    tc::GameObject& copy = canvasObject->transform().children().back()->gameObject();
    Run(0.5f);
    EXPECT_NEAR(copy.transform().position().x, 500.0f, 1e-3f);
    EXPECT_NEAR(copy.transform().position().y, 1100.0f, 1e-3f);
}

}  // namespace
}  // namespace ui_test
