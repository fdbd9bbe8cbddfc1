// Canvas fit and RectTransform layout.

#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.h"
#include "platform/ui.h"
#include "test_names.h"

namespace tc::test {
namespace {

// Checks how a canvas fits its reference area into the window and how rectangles are laid out
// inside it, in small worlds whose window size the test picks. The fit table maps points both
// ways. The layout table states its rectangles in reference pixels and passes them through the
// canvas's own ReferenceToWindow, so a broken fit has to be found by the fit table. Y runs
// upwards, with anchor {0, 0} at the bottom left. A new window size is picked up by Frame, while
// changes made through RectTransform setters are read back without one.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The same point in both spaces, since the test maps it there and back. The scale is the smaller
// of the two window to reference ratios and the rest is split into equal bars: 1920 x 1080 gives
// 1080 / 1920 = 0.5625, a width of 607.5 and bars of (1920 - 607.5) / 2 = 656.25.
struct FitCase {
    const char* name;
    glm::vec2 window;
    glm::vec2 referencePoint;
    glm::vec2 windowPoint;
};

// 1080 x 1920 reference. A window wider than 9:16 gets bars left and right, a taller one bars
// above and below.
const FitCase kFitCases[] = {
    {"same size, origin", {1080, 1920}, {0, 0}, {0, 0}},
    {"same size, far corner", {1080, 1920}, {1080, 1920}, {1080, 1920}},
    {"half size, centre", {540, 960}, {540, 960}, {270, 480}},
    {"half size, corner", {540, 960}, {1080, 1920}, {540, 960}},
    {"landscape, origin in bar edge", {1920, 1080}, {0, 0}, {656.25f, 0}},
    {"landscape, far corner", {1920, 1080}, {1080, 1920}, {1263.75f, 1080}},
    {"landscape, centre", {1920, 1080}, {540, 960}, {960, 540}},
    {"3:4, bars left and right", {1080, 1440}, {0, 0}, {135, 0}},
    {"tall, bars above and below", {1080, 2400}, {0, 0}, {0, 240}},
    {"tall, far corner", {1080, 2400}, {1080, 1920}, {1080, 2160}},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of FitCase.
// Failures then show the row's name instead of its raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(CanvasFitTable, MapsReferenceToWindowAndBack) {
    const FitCase& c = GetParam();
    UiWorld w(c.window);
    GameObject& root = w.Create("Canvas");
    // No frame is run before the checks, so the fit has to be ready once the component has been
    // added.
    Canvas& canvas = root.AddComponent<Canvas>();
    ExpectNear(canvas.ReferenceToWindow(c.referencePoint), c.windowPoint, "to window");
    ExpectNear(canvas.WindowToReference(c.windowPoint), c.referencePoint, "to reference");
    // The canvas object's transform carries the same fit, so world positions are window pixels.
    ExpectNear(glm::vec2(root.transform().TransformPoint(glm::vec3(c.referencePoint, 0))),
               c.windowPoint, "through the transform");
}

INSTANTIATE_TEST_SUITE_P(Windows, CanvasFitTable, ::testing::ValuesIn(kFitCases),
                         tc::test::CaseName());

TEST(CanvasFit, WindowWithNoAreaKeepsTheLastFit) {
    UiWorld w({540, 960});
    GameObject& root = w.Create("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    w.input.SetScreenSize({0, 0});
    w.Frame();
    EXPECT_FLOAT_EQ(root.transform().localScale.x, 0.5f);
    // While the window has no area this mapping answers zero, not the 10 / 0.5 = 20 of the old
    // scale. It is the transform that keeps the 0.5.
    EXPECT_EQ(canvas.WindowToReference({10, 10}), glm::vec2(0));
}

TEST(CanvasFit, ResizeRefitsOnTheNextFrame) {
    UiWorld w({1080, 1920});
    GameObject& root = w.Create("Canvas");
    root.AddComponent<Canvas>();
    GameObject& panel = w.Create("Panel", &root.transform());
    RectTransform& rt = panel.AddComponent<RectTransform>();
    // Only the size is set, so the default anchors and pivot have to centre the panel. At scale
    // 0.5625 its 200 x 100 become 112.5 x 56.25.
    rt.SetSizeDelta({200, 100});
    w.input.SetScreenSize({1920, 1080});
    w.Frame();
    Rect r = rt.screenRect();  // centre of the reference, 200 x 100 reference pixels
    ExpectNear(r.center(), {960, 540}, "centre");
    ExpectNear(r.size(), {112.5f, 56.25f}, "size");
}

TEST(CanvasFit, BadReferenceFallsBackWithAnError) {
    UiWorld w({540, 960});
    GameObject& root = w.Create("Canvas");
    // Kept inactive so that the bad size is in place before the canvas first works with it on
    // activation.
    root.SetActive(false);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {0, 1920};
    root.SetActive(true);
    EXPECT_EQ(canvas.reference(), Canvas::kDefaultReference);
    // Exactly one line: the fallback is reported once and nothing else is logged.
    ASSERT_EQ(w.log->lines().size(), 1u);
    EXPECT_NE(w.log->lines()[0].message.find("referenceResolution"), std::string::npos);
}

// The size is the parent's size times the anchor span, plus sizeDelta. The pivot sits at the same
// fraction between the anchors as within the rectangle, moved by anchoredPosition.
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // reference pixels, inside a 1000 x 500 parent whose corner is at (40, 20)
};

// Two rows traced. The strip along the top has its pivot at y 20 + 500 - 10 = 510, which is its
// upper edge, and its height of 80 reaches down to 430. The stretched row with the left pivot is
// 1000 - 100 = 900 wide and starts at 40 + 30 = 70, so it ends at 970.
const AnchorCase kAnchorCases[] = {
    {"centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {{490, 245}, {590, 295}}},
    {"centre moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, -5},
     {100, 50},
     {{500, 240}, {600, 290}}},
    {"bottom-left corner, pivot at its corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0},
     {100, 50},
     {{40, 20}, {140, 70}}},
    {"top-right corner, pivot at its corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {0, 0},
     {100, 50},
     {{940, 470}, {1040, 520}}},
    {"top-right anchor, centre pivot",
     {1, 1},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {{990, 495}, {1090, 545}}},
    {"stretch all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{40, 20}, {1040, 520}}},
    {"stretch with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -10},
     {{50, 25}, {1030, 515}}},
    {"stretch horizontally along the top",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, -10},
     {0, 80},
     {{40, 430}, {1040, 510}}},
    {"stretch, pivot at the left, moved",
     {0, 0},
     {1, 1},
     {0, 0.5f},
     {30, 0},
     {-100, 0},
     {{70, 20}, {970, 520}}},
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class RectTransformTable : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(RectTransformTable, ScreenRectFollowsAnchorsAndPivot) {
    const AnchorCase& c = GetParam();
    // These windows give scale 1, scale 0.5 and a fit with side bars, so an offset or scale
    // applied twice or left out shows in at least one.
    for (glm::vec2 window : {glm::vec2(1080, 1920), glm::vec2(540, 960), glm::vec2(1920, 1080)}) {
        UiWorld w(window);
        GameObject& root = w.Create("Canvas");
        Canvas& canvas = root.AddComponent<Canvas>();
        GameObject& parent = w.Create("Parent", &root.transform());
        RectTransform& prt = parent.AddComponent<RectTransform>();
        prt.SetAnchors({0, 0}, {0, 0});
        prt.SetPivot({0.25f, 0.75f});  // an off-centre parent pivot must not leak into the child
        prt.SetSizeDelta({1000, 500});
        // The pivot lies 0.25 * 1000 = 250 and 0.75 * 500 = 375 from the parent's corner. Adding
        // that puts the corner at (40, 20), as the table expects.
        prt.SetAnchoredPosition({40 + 250, 20 + 375});
        GameObject& child = w.Create("Child", &parent.transform());
        RectTransform& rt = child.AddComponent<RectTransform>();
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);

        Rect r = rt.screenRect();
        SCOPED_TRACE(testing::Message() << c.name << " in " << window.x << "x" << window.y);
        ExpectNear(r.min, canvas.ReferenceToWindow(c.expected.min), "min");
        ExpectNear(r.max, canvas.ReferenceToWindow(c.expected.max), "max");
        // Laying out must not write a changed position back into the value that was set.
        ExpectNear(rt.anchoredPosition(), c.anchoredPosition, "anchoredPosition kept");
    }
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectTransformTable, ::testing::ValuesIn(kAnchorCases),
                         tc::test::CaseName());

TEST(RectTransform, StretchedChildFollowsItsParentsNewSize) {
    UiWorld w;
    GameObject& root = w.Create("Canvas");
    root.AddComponent<Canvas>();
    GameObject& parent = w.Create("Parent", &root.transform());
    RectTransform& prt = parent.AddComponent<RectTransform>();
    prt.SetSizeDelta({400, 400});
    GameObject& child = w.Create("Child", &parent.transform());
    RectTransform& rt = child.AddComponent<RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetSizeDelta({10, 10});
    // With a centred pivot and a size of 10 x 10, an offset of -5 puts the child's upper right
    // corner exactly on the parent's.
    rt.SetAnchoredPosition({-5, -5});

    // The parent stays centred at (540, 960), so its corner moves from (740, 1160) to (840, 1060).
    // No frame runs in between, so the child's rectangle must be worked out from the new size when
    // it is read.
    prt.SetSizeDelta({600, 200});
    Rect r = rt.screenRect();  // still tucked into the parent's top-right corner
    ExpectNear(r.max, {540 + 300, 960 + 100}, "corner");
}

TEST(RectTransform, TransformMovesAreAdoptedByAnchoredPosition) {
    UiWorld w({540, 960});
    GameObject& root = w.Create("Canvas");
    root.AddComponent<Canvas>();
    GameObject& text = w.Create("FloatText", &root.transform());
    RectTransform& rt = text.AddComponent<RectTransform>();

    // A floating text is placed at a window point and then raised by a move of its world y.
    rt.SetWorldPosition({250, 400, 0});
    // At scale 0.5 the window point (250, 400) is (500, 800) in reference pixels. The anchored
    // position counts from the centre (540, 960), which gives (-40, -160).
    ExpectNear(rt.anchoredPosition(), {500 - 540, 800 - 960}, "placed");
    glm::vec3 p = text.transform().position();
    // Goes straight to the transform, past RectTransform, which has to notice the move and take it
    // over.
    text.transform().SetPosition({p.x, p.y + 150, p.z});
    w.Frame();  // the frame's layout must not snap it back
    ExpectNear(glm::vec2(text.transform().position()), {250, 550}, "raised");
    // 150 window pixels are 300 reference pixels, so y goes from 800 to 1100.
    ExpectNear(rt.anchoredPosition(), {500 - 540, 1100 - 960}, "followed");
}

}  // namespace
}  // namespace tc::test
