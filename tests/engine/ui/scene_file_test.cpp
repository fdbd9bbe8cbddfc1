// Interface components as a scene file sets them up: every designer field reads from the file,
// buttons run their designer-wired call lists, and a wired button opens a panel animation.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/content_files.h"
#include "engine/content/content_loader.h"
#include "engine/ui/ui_fixture.h"
#include "platform/ui.h"

namespace tc::test {
namespace {

// Gives a scene file something to call: the Play button's onClick list names this type and its
// Count operation, and the tests read clicks to see how often the call ran.
class UiTestClickCounter final : public Component {
  public:
    TC_COMPONENT(UiTestClickCounter)
    int clicks = 0;
    void Count() { ++clicks; }
    // The string is what the file's "operation" has to match, so renaming it means changing
    // kMenuScene too.
    static void Reflect(Reflector& r) { r.Operation("Count", &UiTestClickCounter::Count); }
};

}  // namespace
}  // namespace tc::test

// Placed at global scope, between the two openings of the namespace, and naming the type in full.
// It must come after the class is complete.
TC_REGISTER_COMPONENT(tc::test::UiTestClickCounter);

namespace tc::test {
namespace {

// Play refers to Counter, which stands last in the file, so references can only be resolved once
// the later objects exist. The animation on Settings has a null target and moves the object it
// sits on. Settings is laid out at [0, 0], its open place, while "from" puts it one canvas width
// to the right.
const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920],
                                   "sortingOrder": 0}],
   "children": [
    {"name": "Play", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 200], "sizeDelta": [300, 150]},
       {"type": "Image", "sprite": "btn_green", "color": [1, 1, 1, 0.5], "raycastTarget": true},
       {"type": "Button", "interactable": true, "onClick": [{"target": {"ref": "Counter"},
                                       "component": "UiTestClickCounter", "operation": "Count"}]}],
     "children": [
       {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "PLAY", "fontSize": 64, "alignment": "UpperLeft",
           "color": [0, 0, 0, 1]}]}]},
    {"name": "Settings", "components": [
       {"type": "RectTransform", "sizeDelta": [600, 900], "anchoredPosition": [0, 0]},
       {"type": "Image", "sprite": "panel"},
       {"type": "UiTweenAnimation", "target": null, "id": "OpenSetting",
        "animationType": "AnchorPos", "useFrom": true, "from": [1080, 0, 0],
        "endValue": [0, 0, 0], "duration": 0.3, "delay": 0, "ease": "InOutSine",
        "autoPlay": false}]},
    {"name": "Gear", "components": [
       {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "sizeDelta": [120, 120]},
       {"type": "Image", "sprite": "gear"},
       {"type": "Button", "onClick": [{"target": {"ref": "Canvas/Settings"},
                                       "component": "UiTweenAnimation",
                                       "operation": "PlayForward"}]}]}]},
  {"name": "Counter", "components": [{"type": "UiTestClickCounter"}]}
]})";

struct MenuScene {
    UiWorld w{{540, 960}};
    GameObject* Find(std::string_view name) { return w.world.FindObjectByName(name); }

    // The load is checked with EXPECT because GoogleTest's ASSERT macros return from the function,
    // which a constructor does not allow. After a failed load the test body therefore still runs.
    MenuScene() {
        auto files = std::make_shared<MemoryContentFiles>();
        files->Add("scenes/Menu.json", kMenuScene);
        ContentLoader loader(w.world, files);
        EXPECT_EQ(loader.LoadScene("scenes/Menu.json").error, "");
    }
};

// No frame is run here: the rectangles must already be right when LoadScene returns.
TEST(UiSceneFile, FieldsArriveAndTheLayoutIsPlacedOnLoad) {
    MenuScene s;
    // Stops the test before the next line would dereference null.
    ASSERT_NE(s.Find("Label"), nullptr);
    const Text& text = *s.Find("Label")->GetComponent<Text>();
    EXPECT_EQ(text.text, "PLAY");
    EXPECT_EQ(text.fontSize, 64.0f);
    EXPECT_EQ(text.alignment, TextAlignment::UpperLeft);
    EXPECT_FALSE(text.raycastTarget) << "texts let presses through unless the file says otherwise";
    const Image& image = *s.Find("Play")->GetComponent<Image>();
    EXPECT_EQ(image.sprite, "btn_green");
    EXPECT_EQ(image.color, glm::vec4(1, 1, 1, 0.5f));

    // Window 540 x 960 is half the reference.
    Rect play = s.Find("Play")->GetComponent<RectTransform>()->screenRect();
    // (100, 200) halved is (50, 100); the far corner (400, 350) halved is (200, 175).
    EXPECT_EQ(play.min, glm::vec2(50, 100));
    EXPECT_EQ(play.max, glm::vec2(200, 175));
    // Anchors from 0 to 1 with a zero sizeDelta make the label fill its parent exactly.
    EXPECT_EQ(s.Find("Label")->GetComponent<RectTransform>()->screenRect(), play);
    Rect gear = s.Find("Gear")->GetComponent<RectTransform>()->screenRect();
    // Anchor and pivot are both the top-right corner and no position is given, so the gear ends at
    // the window's corner.
    EXPECT_EQ(gear.max, glm::vec2(540, 960));

    const UiTweenAnimation& anim = *s.Find("Settings")->GetComponent<UiTweenAnimation>();
    EXPECT_EQ(anim.ease, Ease::InOutSine);
    // The tween exists from the load on, although autoPlay is false and nothing has moved yet.
    EXPECT_TRUE(anim.tween().IsActive());
    // Laid out open in the file, it starts closed at its `from` place.
    EXPECT_EQ(s.Find("Settings")->GetComponent<RectTransform>()->anchoredPosition(),
              glm::vec2(1080, 0));
}

TEST(UiSceneFile, WiredCallsRunOnClickBeforeCodeListeners) {
    MenuScene s;
    auto& counter = *s.Find("Counter")->GetComponent<UiTestClickCounter>();
    // Neither 0 nor 1, so the final check tells three outcomes apart: -1 if the listener never
    // ran, 0 if it ran before the wired call, 1 if after.
    int seenByListener = -1;
    s.Find("Play")->GetComponent<Button>()->AddListener([&] { seenByListener = counter.clicks; });
    s.w.input.Tap({60, 110});  // on the label, over the button
    // A tap takes two frames, the press in the first and the release, with its click, in the
    // second.
    s.w.Frame();
    s.w.Frame();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(seenByListener, 1);
}

TEST(UiSceneFile, WiredButtonOpensThePanel) {
    MenuScene s;
    RectTransform& panel = *s.Find("Settings")->GetComponent<RectTransform>();
    s.w.Frame();
    EXPECT_EQ(panel.anchoredPosition(), glm::vec2(1080, 0)) << "closed until the gear is pressed";
    // The gear covers (480, 900) to (540, 960) in this window.
    s.w.input.Tap({500, 920});
    // 30 frames of 0.02 s make 0.6 s: two for the tap, the rest well over the 0.3 s animation.
    for (int i = 0; i < 30; ++i)
        s.w.Frame(0.02f);
    EXPECT_EQ(panel.anchoredPosition(), glm::vec2(0, 0));
    EXPECT_NEAR(panel.screenRect().center().x, 270.0f, 1e-3f);
}

}  // namespace
}  // namespace tc::test
