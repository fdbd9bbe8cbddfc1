// Data-defined interface animations played by id, and alpha fades of widgets.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/ui/ui_fixture.h"
#include "platform/ui.h"
#include "test_names.h"

namespace tc::test {
namespace {

// Builds a canvas with one panel, puts each animation on a holder object of its own, and plays it
// by id through the world's tween engine while frames advance in slices of kFrame. The checks read
// the panel's position, scale or alpha at chosen moments, and their expected numbers follow from
// the linear ease and half-second duration that the helper sets. A table covers forward and
// backward play for three animated quantities. Separate tests cover shared ids, start values,
// window size, an unsuitable target, destruction midway, and fades started without an animation
// component.
constexpr float kFrame = 0.05f;

// The world owns the objects behind these raw pointers. Once a test destroys the panel, panel,
// rect and image must not be used.
struct Panel {
    UiWorld w;
    GameObject* canvas;
    GameObject* panel;
    RectTransform* rect;
    Image* image;

    Panel() {
        canvas = &w.Create("Canvas");
        canvas->AddComponent<Canvas>();
        panel = &w.Create("Settings", &canvas->transform());
        rect = &panel->AddComponent<RectTransform>();
        rect->SetSizeDelta({600, 900});
        rect->SetAnchoredPosition({1080, 0});  // closed: off the right edge
        image = &panel->AddComponent<Image>();
    }
    // The animation lives on its own object and animates the panel, as a scene would wire it.
    UiTweenAnimation& Animation(const std::string& id, UiTweenType type, glm::vec3 end,
                                const std::function<void(UiTweenAnimation&)>& setUp = {}) {
        GameObject& holder = w.Create("Anim " + id);
        // Kept inactive while the fields are filled in, so the component wakes at SetActive(true)
        // with its target, id and end value already set.
        holder.SetActive(false);
        auto& a = holder.AddComponent<UiTweenAnimation>();
        a.target = panel;
        a.id = id;
        a.animationType = type;
        a.endValue = end;
        a.duration = 0.5f;
        // Linear ease makes the halfway value the mean of both ends: 0.25 s of 0.5 s between 1080
        // and 0 gives 540.
        a.ease = Ease::Linear;
        if (setUp)
            setUp(a);
        holder.SetActive(true);
        return a;
    }
    void Run(float seconds) {
        // The slack absorbs rounding in the summed t. For 0.25 s, five steps could add up to just
        // under 0.25, and without it a sixth frame would run.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            w.Frame(kFrame);
    }
};

struct AnimationCase {
    const char* name;
    UiTweenType type;
    glm::vec3 end;
    std::function<void(Panel&)> close;  // the panel's closed state
    std::function<float(Panel&)> read;  // the animated quantity
    float closed, halfway, open;
};

void PrintTo(const AnimationCase& c, std::ostream* os) {
    *os << c.name;
}

// The slide needs no closing step because the Panel constructor already puts it at x = 1080.
const AnimationCase kAnimationCases[] = {
    {"slide in",
     UiTweenType::AnchorPos,
     {0, 0, 0},
     [](Panel&) {},
     [](Panel& p) { return p.rect->anchoredPosition().x; },
     1080,
     540,
     0},
    {"grow",
     UiTweenType::Scale,
     {1, 1, 1},
     [](Panel& p) { p.panel->transform().localScale = glm::vec3(0.0f); },
     [](Panel& p) -> float { return p.panel->transform().localScale.y; },
     0,
     0.5f,
     1},
    {"fade in",
     UiTweenType::Fade,
     {1, 0, 0},
     [](Panel& p) { p.image->SetAlpha(0.0f); },
     [](Panel& p) { return p.image->color.w; },
     0,
     0.5f,
     1},
};

class AnimationTable : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(AnimationTable, PlaysForwardAndBackwardsByIdAndIsKeptForReplay) {
    const AnimationCase& c = GetParam();
    Panel p;
    // Closed before the animation wakes, so the start value it takes can only be the closed one.
    c.close(p);
    p.Animation("OpenSetting", c.type, c.end);

    p.Run(1.0f);
    EXPECT_FLOAT_EQ(c.read(p), c.closed) << "nothing plays before it is asked to";

    // The second round shows that a finished tween is kept. If completion removed it, the id would
    // find nothing to play.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        p.w.world.tweens().PlayForward("OpenSetting");
        p.Run(0.25f);
        EXPECT_NEAR(c.read(p), c.halfway, 1e-3f);
        // 0.75 s in total, past the 0.5 s duration, so the value must stop at its end and not
        // overshoot.
        p.Run(0.5f);
        EXPECT_FLOAT_EQ(c.read(p), c.open);

        p.w.world.tweens().PlayBackwards("OpenSetting");
        p.Run(0.25f);
        EXPECT_NEAR(c.read(p), c.halfway, 1e-3f);
        p.Run(0.5f);
        EXPECT_FLOAT_EQ(c.read(p), c.closed);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, AnimationTable, ::testing::ValuesIn(kAnimationCases),
                         tc::test::CaseName());

TEST(UiTweenAnimation, AnimationsSharingAnIdPlayTogetherAndOthersStay) {
    Panel p;
    p.image->SetAlpha(0.0f);
    p.Animation("OpenSetting", UiTweenType::AnchorPos, {0, 0, 0});
    p.Animation("OpenSetting", UiTweenType::Fade, {1, 0, 0});
    p.Animation("CloseShop", UiTweenType::Scale, {2, 2, 2});
    p.w.world.tweens().PlayForward("OpenSetting");
    p.Run(0.6f);
    EXPECT_FLOAT_EQ(p.rect->anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(p.image->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(p.panel->transform().localScale.x, 1.0f);
}

// Waking alone moves the panel from (1080, 0) to the from value, before any frame or play call,
// and backward play returns there.
TEST(UiTweenAnimation, UseFromPlacesTheTargetWhenItWakes) {
    Panel p;
    p.Animation("OpenSetting", UiTweenType::AnchorPos, {0, 0, 0}, [](UiTweenAnimation& a) {
        a.useFrom = true;
        a.from = {0, -2000, 0};
    });
    EXPECT_EQ(p.rect->anchoredPosition(), glm::vec2(0, -2000));
    p.w.world.tweens().PlayForward("OpenSetting");
    p.Run(0.6f);
    p.w.world.tweens().PlayBackwards("OpenSetting");
    p.Run(0.6f);
    EXPECT_EQ(p.rect->anchoredPosition(), glm::vec2(0, -2000));
}

TEST(UiTweenAnimation, SlideKeepsTheScreenPlaceInEveryWindow) {
    // The slide runs in reference pixels, so it ends at the same place of the canvas whatever
    // the window.
    Panel p;
    p.w.input.SetScreenSize({540, 960});
    p.Animation("OpenSetting", UiTweenType::AnchorPos, {0, 0, 0});
    p.w.world.tweens().PlayForward("OpenSetting");
    p.Run(0.6f);
    EXPECT_NEAR(p.rect->screenRect().center().x, 270.0f, 1e-3f);
}

TEST(UiTweenAnimation, TargetWithoutWhatItAnimatesIsReported) {
    Panel p;
    GameObject& bare = p.w.Create("Bare");
    // The callback runs after the helper has set the panel as target and before activation, so
    // waking sees the bare object.
    UiTweenAnimation& a = p.Animation("OpenSetting", UiTweenType::AnchorPos, {0, 0, 0},
                                      [&](UiTweenAnimation& anim) { anim.target = &bare; });
    EXPECT_FALSE(a.tween().IsActive());
    // Fatal on a mismatch, because back() on an empty log is undefined.
    ASSERT_EQ(p.w.log->errors(), 1);
    EXPECT_NE(p.w.log->lines().back().message.find("Bare has no RectTransform"), std::string::npos);
    p.w.world.tweens().PlayForward("OpenSetting");  // nothing to play, nothing breaks
    p.Run(0.6f);
}

TEST(UiTweenAnimation, DestroyingThePanelMidwayEndsTheAnimation) {
    Panel p;
    UiTweenAnimation& a = p.Animation("OpenSetting", UiTweenType::AnchorPos, {0, 0, 0});
    p.w.world.tweens().PlayForward("OpenSetting");
    p.Run(0.25f);
    // The holder is a separate object, so the animation can still be queried after its target is
    // gone.
    p.w.world.Destroy(*p.panel);
    p.Run(0.5f);
    EXPECT_FALSE(a.tween().IsActive());
    p.w.world.tweens().PlayBackwards("OpenSetting");
    p.Run(0.5f);
}

TEST(UiFade, FadesOnlyTheAlphaAndDiesWithTheWidget) {
    Panel p;
    GameObject& label = p.w.Create("Label", &p.canvas->transform());
    label.AddComponent<RectTransform>();
    Text& text = label.AddComponent<Text>();
    text.color = {0.2f, 0.4f, 0.6f, 1.0f};
    // Shown after 0.2 s, invisible at 0.5 s, as a floating text fades.
    FadeText(text, 0.0f, 0.3f).SetDelay(0.2f);
    // Four frames use up the delay exactly. Six more finish the 0.3 s fade at 0.5 s.
    p.Run(0.2f);
    EXPECT_FLOAT_EQ(text.color.w, 1.0f);
    p.Run(0.3f);
    EXPECT_EQ(text.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));

    p.image->SetAlpha(1.0f);
    Tween imageFade = FadeImage(*p.image, 0.0f, 1.0f);
    p.Run(0.1f);
    // Only 0.3 s of the one-second fade has passed at the check, so the tween ends through the
    // destroyed widget and not by completing.
    p.w.world.Destroy(*p.panel);
    p.Run(0.2f);
    EXPECT_FALSE(imageFade.IsActive());
}

}  // namespace
}  // namespace tc::test
