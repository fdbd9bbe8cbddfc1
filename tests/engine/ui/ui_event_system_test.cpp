// Presses, selection and clicks of the interface event system.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui_fixture.h"
#include "platform/ui.h"
#include "test_names.h"

namespace tc::test {
namespace {

// A small screen, in reference pixels (1080 x 1920):
//   Panel   image 800 x 800 in the centre               (140..940, 560..1360)
//     Play    button 200 x 100 in the middle             (440..640, 910..1010), with a text label
//     Hidden  button on an inactive object               (440..640, 1210..1310)
//     NoImage button whose image is disabled             (440..640, 610..710)
//     Locked  button that is not interactable            (440..640, 1060..1160)
//   Overlay button, a later sibling over Play's right    (540..840, 910..1010)
//   Shop    button at the bottom                         (340..740, 50..200)
//   Outside button beyond the canvas's left edge         (-200..0, 910..1010)
//     Icon    image inside the shop button               (340..440, 50..200)
// A second canvas drawn on top:
//   Cover   image over the right end of Shop             (640..740, 50..200)
struct Screen {
    UiWorld w;
    Canvas* canvas = nullptr;
    // Names of the clicked buttons, in the order their listeners ran.
    std::vector<std::string> clicks;

    // Creation order matters here: later siblings are drawn, and hit, on top. Overlay is made
    // after Panel and so covers the right part of Play. Offsets count from the parent's centre,
    // (540, 960) for the canvas: Overlay at +150 and 300 wide spans x from 540 to 840.
    explicit Screen(glm::vec2 window) : w(window) {
        GameObject& root = w.Create("Canvas");
        canvas = &root.AddComponent<Canvas>();
        GameObject& panel = Widget("Panel", root, {0, 0}, {800, 800}, false);
        Widget("Play", panel, {0, 0}, {200, 100}, true);
        // Built with Add and not Widget, so the label has a text but no image or button of its
        // own.
        GameObject& label = Add("Label", *Find("Play"));
        label.AddComponent<Text>().text = "PLAY";
        label.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        label.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        Widget("Hidden", panel, {0, 300}, {200, 100}, true).SetActive(false);
        Widget("NoImage", panel, {0, -300}, {200, 100}, true)
            .GetComponent<Image>()
            ->SetEnabled(false);
        Widget("Locked", panel, {0, 150}, {200, 100}, true).GetComponent<Button>()->interactable =
            false;
        Widget("Overlay", root, {150, 0}, {300, 100}, true);
        Widget("Outside", root, {-640, 0}, {200, 100}, true);
        GameObject& shop = Widget("Shop", root, {0, -860 + 75}, {400, 150}, true);
        Widget("Icon", shop, {-150, 0}, {100, 150}, false);

        // Made straight in the world, as the first canvas is, so Find does not know either of
        // them; the tests look this one up through the world.
        GameObject& top = w.Create("TopCanvas");
        top.AddComponent<Canvas>().sortingOrder = 1;
        Widget("Cover", top, {150, -860 + 75}, {100, 150}, false);
    }

    // Also records the object for Find.
    GameObject& Add(const std::string& name, GameObject& parent) {
        GameObject& obj = w.Create(name, &parent.transform());
        obj.AddComponent<RectTransform>();
        objects.push_back(&obj);
        return obj;
    }
    // A centre-anchored image (and button) placed relative to its parent's centre.
    GameObject& Widget(const std::string& name, GameObject& parent, glm::vec2 offset,
                       glm::vec2 size, bool button) {
        GameObject& obj = Add(name, parent);
        auto* rt = obj.GetComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(offset);
        obj.AddComponent<Image>().sprite = name;
        // The listener keeps this, so a Screen must stay where it was built; name is captured by
        // value because the parameter is gone by the time of a click.
        if (button)
            obj.AddComponent<Button>().AddListener([this, name] { clicks.push_back(name); });
        return obj;
    }
    // Returns null for an unknown name. Pointers stay in the list after their objects are
    // destroyed, so look names up before destroying anything.
    GameObject* Find(const std::string& name) {
        for (GameObject* o : objects)
            if (o->name == name)
                return o;
        return nullptr;
    }
    // Empty text stands for no selection, which is how the press table writes it.
    std::string SelectedName() const {
        GameObject* s = w.ui.selected();
        return s ? s->name : "";
    }
    // Lets one table of points serve several window sizes: in a 540 x 960 window (480, 960)
    // becomes (240, 480). It needs the first canvas to exist.
    glm::vec2 ToWindow(glm::vec2 reference) const { return canvas->ReferenceToWindow(reference); }
    // Runs the frame that latches the press, so the selection can be read as soon as this returns.
    void Press(glm::vec2 reference) {
        w.input.Press(ToWindow(reference));
        w.Frame();
    }
    // The move is queued first, so the release happens at the new point; both land in the one
    // frame run here.
    void Release(glm::vec2 reference) {
        w.input.MoveTo(ToWindow(reference));
        w.input.Release();
        w.Frame();
    }

    std::vector<GameObject*> objects;
};

// selected is expected after the press and again after the release; clicks is the full list once
// the release is done.
struct PressCase {
    const char* name;
    glm::vec2 press;    // reference pixels
    glm::vec2 release;  // reference pixels
    const char* selected;
    std::vector<std::string> clicks;
};

// kPlay avoids Overlay, while kOverlap lies inside both Play (x 440 to 640) and Overlay (540 to
// 840). kCover lies over both Shop and Cover. kSideBar falls on the button Outside, left of the
// canvas.
const glm::vec2 kPlay{480, 960}, kOverlap{600, 960}, kPanel{200, 600}, kEmpty{50, 1800},
    kShop{540, 100}, kIcon{380, 100}, kCover{700, 100}, kHidden{540, 1260}, kNoImage{540, 660},
    kLocked{540, 1110}, kSideBar{-100, 960};

// A click needs press and release on the same button, while the selection depends on the press
// alone. Icon has no button, so its press goes up to Shop. Cover has none either, nor a parent
// with one, yet it still blocks Shop below it.
const PressCase kPressCases[] = {
    {"click on a button", kPlay, kPlay, "Play", {"Play"}},
    {"release elsewhere", kPlay, kPanel, "Play", {}},
    {"release over another button", kPlay, kShop, "Play", {}},
    {"press elsewhere, release over a button", kPanel, kPlay, "", {}},
    {"press on a panel clears the selection", kPanel, kPanel, "", {}},
    {"press on empty screen clears the selection", kEmpty, kEmpty, "", {}},
    {"press in the letterbox bar hits nothing laid out there", kSideBar, kSideBar, "", {}},
    {"later sibling is on top", kOverlap, kOverlap, "Overlay", {"Overlay"}},
    {"inactive object is not hit", kHidden, kHidden, "", {}},
    {"disabled image is not hit", kNoImage, kNoImage, "", {}},
    {"not interactable: no selection, no click", kLocked, kLocked, "", {}},
    {"image inside a button presses the button", kIcon, kIcon, "Shop", {"Shop"}},
    {"higher canvas is on top", kCover, kCover, "", {}},
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class PressTable : public ::testing::TestWithParam<PressCase> {};

// Each case plays the same press and release in two windows, against a fresh Screen each time.
TEST_P(PressTable, SelectsAndClicks) {
    const PressCase& c = GetParam();
    // The portrait window has the canvas's proportions. The landscape one leaves bars at the
    // sides, so kSideBar is a real point of that window and Outside must still not react.
    for (glm::vec2 window : {glm::vec2(540, 960), glm::vec2(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << "window " << window.x << "x" << window.y);
        Screen s(window);
        // Something is selected beforehand, so a press that selects nothing must clear it.
        s.Press(kShop);
        s.Release(kShop);
        // If this setup failed, the cases that expect no selection would pass without proving
        // anything.
        ASSERT_EQ(s.SelectedName(), "Shop");
        // Drops the click on Shop that the setup has just made.
        s.clicks.clear();

        s.Press(c.press);
        EXPECT_EQ(s.SelectedName(), c.selected) << "after the press";
        EXPECT_TRUE(s.clicks.empty()) << "a click runs on the release, not on the press";
        s.Release(c.release);
        EXPECT_EQ(s.SelectedName(), c.selected) << "the release keeps the selection";
        EXPECT_EQ(s.clicks, c.clicks);
        // A click kept in some state and delivered again would show in these two frames.
        s.w.Frame();
        s.w.Frame();
        EXPECT_EQ(s.clicks, c.clicks) << "later frames add no clicks";
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, PressTable, ::testing::ValuesIn(kPressCases),
                         tc::test::CaseName());

TEST(EventSystem, TapClicksInTheFrameOfTheRelease) {
    Screen s({1080, 1920});
    // Queues press and release together; they still take one frame each, so the first frame
    // selects and the second clicks.
    s.w.input.Tap(s.ToWindow(kPlay));
    s.w.Frame();
    EXPECT_EQ(s.SelectedName(), "Play");
    EXPECT_TRUE(s.clicks.empty());
    s.w.Frame();
    EXPECT_EQ(s.clicks, std::vector<std::string>{"Play"});
}

TEST(EventSystem, UpdateSeesTheSelectionOfThisFramesPress) {
    // The game decides "was this press meant for a control?" in Update of the press frame.
    Journal journal;  // outlives the world, which writes the probe's last calls into it
    Screen s({1080, 1920});
    Probe& reader = AddProbe(s.w.world, journal, "Reader");
    reader.quiet = true;
    std::vector<std::string> seen;
    // The press edge lasts one frame, so the four presses and releases below add two entries. If
    // Update ran before the event system, they would show the selection from before each press:
    // empty, then Play.
    reader.onUpdate = [&](Probe&) {
        if (s.w.input.GetMouseButtonDown())
            seen.push_back(s.SelectedName());
    };
    s.w.Frame();  // Start
    s.Press(kPlay);
    s.Release(kPlay);
    s.Press(kEmpty);
    s.Release(kEmpty);
    EXPECT_EQ(seen, (std::vector<std::string>{"Play", ""}));
}

TEST(EventSystem, DestroyedSelectionCountsAsNone) {
    Screen s({1080, 1920});
    s.Press(kShop);
    ASSERT_TRUE(s.w.ui.HasSelection());
    // The release has not happened yet, so the event system still has Shop as both selected and
    // pressed.
    s.w.world.Destroy(*s.Find("Shop"));
    s.w.Frame();
    EXPECT_FALSE(s.w.ui.HasSelection());
    EXPECT_EQ(s.w.ui.selected(), nullptr);
    // Released where the button was: the earlier press must not click an object that is gone.
    s.Release(kShop);
    EXPECT_TRUE(s.clicks.empty());
}

TEST(EventSystem, ButtonHiddenBeforeTheReleaseIsNotClicked) {
    Screen s({1080, 1920});
    s.Press(kPlay);
    // Play's own active flag is untouched; it is hidden through its parent. No frame runs between
    // this and the release, so the check has to be made at release time.
    s.Find("Panel")->SetActive(false);
    s.Release(kPlay);
    EXPECT_TRUE(s.clicks.empty());
}

TEST(EventSystem, ButtonMadeNotInteractableBeforeTheReleaseIsNotClicked) {
    Screen s({1080, 1920});
    s.Press(kPlay);
    // The press was accepted while the button could still be used, so interactable must be read
    // again at the release.
    s.Find("Play")->GetComponent<Button>()->interactable = false;
    s.Release(kPlay);
    EXPECT_TRUE(s.clicks.empty());
}

TEST(EventSystem, ClickThatClosesItsWindowStillRunsEveryListener) {
    Screen s({1080, 1920});
    Button* play = s.Find("Play")->GetComponent<Button>();
    // Added after the listener from Widget, which records "Play". This one hides the button's own
    // panel in the middle of the list, and the next one must still run.
    play->AddListener([&] { s.Find("Panel")->SetActive(false); });
    play->AddListener([&] { s.clicks.push_back("after close"); });
    s.Press(kPlay);
    s.Release(kPlay);
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"Play", "after close"}));
}

TEST(EventSystem, PanelScaledToNothingTakesNoPress) {
    // A closed settings panel is scaled to zero; presses go to what is underneath.
    Screen s({1080, 1920});
    // Overlay stays active and keeps its 300 x 100 size; the zero scale alone takes it out of the
    // hit test.
    s.Find("Overlay")->transform().localScale = glm::vec3(0.0f);
    s.Press(kOverlap);
    EXPECT_EQ(s.SelectedName(), "Play");
}

TEST(EventSystem, PointerOverUiFollowsRaycastTargets) {
    Screen s({540, 960});
    // Being over the interface takes only an image, not a button: Panel and Cover both count.
    struct {
        glm::vec2 point;
        bool over;
    } cases[] = {{kPanel, true},
                 {kEmpty, false},
                 {kHidden, true /* the panel behind it */},
                 {kCover, true},
                 {kSideBar, false}};
    for (auto& c : cases) {
        s.w.input.MoveTo(s.ToWindow(c.point));
        // A move, like a press, shows only after a frame has begun.
        s.w.Frame();
        EXPECT_EQ(s.w.ui.IsPointerOverUi(), c.over) << c.point.x << "," << c.point.y;
    }
}

TEST(EventSystem, ShownGraphicsComeInDrawingOrder) {
    Screen s({1080, 1920});
    std::vector<std::string> order;
    // Each parent comes before its children and siblings follow in creation order, so Label
    // directly follows Play. Outside is listed although it lies beyond the canvas edge.
    s.w.ui.ForEachShownGraphic([&](Graphic& g) { order.push_back(g.gameObject().name); });
    // Hidden (inactive) and NoImage (disabled image) are not drawn; the top canvas comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Play", "Label", "Locked", "Overlay",
                                               "Outside", "Shop", "Icon", "Cover"}));
}

TEST(EventSystem, DisabledCanvasTakesNoPress) {
    Screen s({1080, 1920});
    s.canvas->SetEnabled(false);
    s.Press(kPlay);
    EXPECT_EQ(s.SelectedName(), "");
    // mainCanvas skips the disabled canvas and falls back to the remaining one.
    EXPECT_EQ(s.w.ui.mainCanvas()->gameObject().name, "TopCanvas");
}

TEST(EventSystem, CanvasOfFindsTheNearestCanvasAbove) {
    Screen s({1080, 1920});
    EXPECT_EQ(s.w.ui.CanvasOf(*s.Find("Label")), s.canvas);
    EXPECT_EQ(s.Find("Label")->GetComponent<RectTransform>()->canvas(), s.canvas);
    EXPECT_EQ(s.w.ui.CanvasOf(*s.Find("Cover"))->gameObject().name, "TopCanvas");
    // Created with no parent, so there is no canvas above it to find.
    GameObject& outside = s.w.Create("World object");
    EXPECT_EQ(s.w.ui.CanvasOf(outside), nullptr);
}

// The event system keeps its canvases between frames: canvases made, re-sorted, hidden and
// destroyed after it has looked them up must show in the next frame's hit tests.
TEST(EventSystem, HitTestsFollowCanvasesMadeChangedAndDestroyedMidRun) {
    Screen s({1080, 1920});
    // Lets the event system look up its canvases before the first change.
    s.w.Frame();
    // This reference is used by the first steps only; TopCanvas itself is never destroyed.
    Canvas& top = *s.w.world.FindObjectByName("TopCanvas")->GetComponent<Canvas>();
    // Filled in by the step that makes the canvas. The later steps use it, so their order cannot
    // be changed freely.
    GameObject* late = nullptr;
    // Worked out once in advance, since ToWindow goes through the first canvas and a later step
    // destroys that.
    const glm::vec2 coverPoint = s.ToWindow(kCover);
    // The steps build on one another. The hit comes from the highest sortingOrder at that point,
    // the main canvas is the lowest one in use: with TopCanvas at -1 it becomes the main canvas
    // and Shop is hit instead of Cover.
    const struct {
        const char* step;
        std::function<void()> act;
        const char* hit;   // topmost object under the cover's place
        const char* main;  // the bottom canvas
    } steps[] = {
        {"as built", [] {}, "Cover", "Canvas"},
        {"top canvas sorted below", [&] { top.sortingOrder = -1; }, "Shop", "TopCanvas"},
        {"sorted above again", [&] { top.sortingOrder = 1; }, "Cover", "Canvas"},
        {"a canvas made on top",
         [&] {
             // Order 5 beats TopCanvas at 1, and the new image has the same place and size as
             // Cover, so only the canvas order decides the hit.
             late = &s.w.Create("LateCanvas");
             late->AddComponent<Canvas>().sortingOrder = 5;
             s.Widget("Late", *late, {150, -860 + 75}, {100, 150}, false);
         },
         "Late", "Canvas"},
        {"its object deactivated", [&] { late->SetActive(false); }, "Cover", "Canvas"},
        {"activated again", [&] { late->SetActive(true); }, "Late", "Canvas"},
        {"its canvas disabled", [&] { late->GetComponent<Canvas>()->SetEnabled(false); }, "Cover",
         "Canvas"},
        {"enabled again", [&] { late->GetComponent<Canvas>()->SetEnabled(true); }, "Late",
         "Canvas"},
        {"the first canvas destroyed at once", [&] { s.w.world.DestroyImmediate(*s.canvas); },
         "Late", "TopCanvas"},
        {"the made one destroyed at once", [&] { s.w.world.DestroyImmediate(*late); }, "Cover",
         "TopCanvas"},
    };
    for (const auto& step : steps) {
        step.act();
        s.w.Frame();
        // May be null when nothing is there; the text "(none)" then makes the step fail readably
        // instead of crashing.
        GameObject* hit = s.w.ui.RaycastTopmost(coverPoint);
        EXPECT_EQ(hit ? hit->name : "(none)", step.hit) << step.step;
        Canvas* main = s.w.ui.mainCanvas();
        EXPECT_EQ(main ? main->gameObject().name : "(none)", step.main) << step.step;
    }
}

}  // namespace
}  // namespace tc::test
