// The frame's layout of nested rectangles: each object is placed in its parent's rectangle as
// that rectangle is now, after the canvas's reference, the window or a hand-moved Transform
// changed between frames.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.h"
#include "platform/ui.h"

namespace tc::test {
namespace {

TEST(HierarchyLayout, NestedRectanglesFollowChangesBetweenFrames) {
    UiWorld w({1080, 1920});
    GameObject& root = w.Create("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    auto add = [&](const char* name, GameObject& parent) -> RectTransform& {
        return w.Create(name, &parent.transform()).AddComponent<RectTransform>();
    };
    // Panel stretches over the canvas less 50 on each side; Corner sits in its top-right
    // corner; Dot is near Corner's bottom-left corner.
    RectTransform& panel = add("Panel", root);
    panel.SetAnchors({0, 0}, {1, 1});
    panel.SetSizeDelta({-100, -100});
    RectTransform& corner = add("Corner", panel.gameObject());
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetSizeDelta({200, 100});
    corner.SetAnchoredPosition({-100, -50});
    RectTransform& dot = add("Dot", corner.gameObject());
    dot.SetAnchors({0, 0}, {0, 0});
    dot.SetSizeDelta({10, 10});
    dot.SetAnchoredPosition({10, 10});
    const std::vector<RectTransform*> rects{&panel, &corner, &dot};

    const struct {
        const char* step;
        std::function<void()> act;
        std::vector<glm::vec2> local;  // Panel, Corner, Dot
    } steps[] = {
        {"as built", [] {}, {{540, 960}, {390, 860}, {-90, -40}}},
        {"canvas reference changed",
         [&] {
             canvas.referenceResolution = {1000, 2000};
         },
         {{500, 1000}, {350, 900}, {-90, -40}}},
        {"window resized: the canvas scales, the layout stays",
         [&] {
             w.input.SetScreenSize({540, 960});
         },
         {{500, 1000}, {350, 900}, {-90, -40}}},
        {"a Transform moved by hand keeps its place",
         [&] {
             corner.transform().localPosition = {300, 800, 0};
         },
         {{500, 1000}, {300, 800}, {-90, -40}}},
        {"the reference changed back: the moved one keeps its new offset",
         [&] {
             canvas.referenceResolution = {1080, 1920};
         },
         {{540, 960}, {340, 760}, {-90, -40}}},
    };
    for (const auto& s : steps) {
        s.act();
        w.Frame();
        for (size_t i = 0; i < rects.size(); ++i) {
            const glm::vec2 local(rects[i]->transform().localPosition.get());
            EXPECT_EQ(local, s.local[i]) << s.step << ": " << rects[i]->gameObject().name;
            // Laying the object out again on its own gives the same place.
            rects[i]->Sync();
            EXPECT_EQ(glm::vec2(rects[i]->transform().localPosition.get()), local)
                << s.step << ": " << rects[i]->gameObject().name;
        }
    }
    EXPECT_EQ(root.transform().localScale.x, 0.5f);  // the window at half the reference
}

}  // namespace
}  // namespace tc::test
