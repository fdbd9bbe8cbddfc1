// The depth counter: fades in, counts from 0 to minus the dive depth in 2 s writing the label on
// every step, then fades out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface_fixture.h"

namespace ui_test {
namespace {

TEST_F(InterfaceTest, TheDepthCounterCountsDownToTheDiveDepthWithATextOnEveryStep) {
    const struct {
        int levelDepth;
        const char* first;  // at 60 frames a second
        const char* last;
    } cases[] = {{0, "0M", "-10M"}, {2, "0M", "-30M"}, {7, "-1M", "-80M"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        Launch();
        Data_LoaderController::SetInt("levelDepth", c.levelDepth);
        Start();
        ui->ActivateDepthAnimation();

        // Every step of the count must write the label again; the first frame that leaves it
        // alone comes after the count has ended.
        std::vector<std::string> shown;
        float t = 0.0f, lastWrite = 0.0f;
        for (int frame = 0; frame < 300; ++frame) {
            depth->text = "stale";
            Frame();
            t += kFrame;
            if (depth->text == "stale")
                break;
            lastWrite = t;
            shown.push_back(depth->text);
            if (t > 0.2f + 1e-4f) {
                EXPECT_FLOAT_EQ(depth->alpha(), 1.0f) << "at " << t << " s";
            }
        }
        EXPECT_NEAR(lastWrite, 2.0f, 1.5f * kFrame) << "the count takes 2 s";
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), c.first);
        EXPECT_EQ(shown.back(), c.last);
        EXPECT_GE(shown.size(), 119u) << "a text on every frame of the count";
        int previous = 0;
        for (const std::string& text : shown) {
            ASSERT_GE(text.size(), 2u) << text;
            ASSERT_EQ(text.back(), 'M') << text;
            const int value = std::stoi(text.substr(0, text.size() - 1));
            EXPECT_LE(value, previous) << "counts down: " << text;
            EXPECT_EQ(std::to_string(value) + "M", text) << "plain digits";
            previous = value;
        }

        // Then the label fades out over 0.5 s and is not written again.
        Run(0.25f);
        EXPECT_GT(depth->alpha(), 0.0f);
        EXPECT_LT(depth->alpha(), 1.0f);
        Run(0.3f);
        EXPECT_FLOAT_EQ(depth->alpha(), 0.0f);
        EXPECT_EQ(depth->text, "stale");
        world.reset();
    }
}

TEST_F(InterfaceTest, ADepthCountStartedAgainReplacesTheRunningOne) {
    Start();
    ui->ActivateDepthAnimation();
    Run(1.0f);
    ui->ActivateDepthAnimation();
    Run(1.0f);
    EXPECT_FLOAT_EQ(depth->alpha(), 1.0f) << "the first count's fade-out does not cut in";
    Run(1.05f);
    EXPECT_EQ(depth->text, "-10M");
}

}  // namespace
}  // namespace ui_test
