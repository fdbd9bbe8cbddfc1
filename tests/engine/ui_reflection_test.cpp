// Interface components as a scene file sets them up: every designer field reads from JSON, and a
// button's designer-wired call list runs on a click.

#include <gtest/gtest.h>

#include <string>

#include "engine/reflection_json.h"
#include "platform/ui.h"
#include "ui_fixture.h"

namespace tc::test {
namespace {

// Reads JSON fragments into live components through their reflected fields, resolving object
// references by name in the test world, then checks both the values and the behaviour they lead
// to. One test builds a canvas with a button, taps it and counts the click through an operation
// named in the JSON. The other reads a tween animation and wakes it. A referenced object is
// created before the JSON that names it is read, and objects that must wake complete stay inactive
// until their fields are set.
class UiTestClickCounter final : public Component {
  public:
    TC_COMPONENT(UiTestClickCounter)
    int clicks = 0;
    void Count() { ++clicks; }
    // The string is the name that the "operation" field of a wired call has to match.
    static void Reflect(Reflector& r) { r.Operation("Count", &UiTestClickCounter::Count); }
};

}  // namespace
}  // namespace tc::test

TC_REGISTER_COMPONENT(tc::test::UiTestClickCounter);

namespace tc::test {
namespace {

// Resolves {"ref": name} by object name; these tests load no prefabs or assets.
class ByName final : public ReferenceSource {
  public:
    explicit ByName(EngineWorld& w) : world_(w) {}
    GameObject* FindObject(std::string_view path, std::string& problem) override {
        GameObject* obj = world_.FindObjectByName(path);
        if (!obj)
            problem = "no object " + std::string(path);
        return obj;
    }
    GameObject* LoadPrefab(std::string_view, ContentError&) override { return nullptr; }
    std::shared_ptr<const Asset> LoadAsset(std::string_view, ContentError&) override {
        return nullptr;
    }

  private:
    EngineWorld& world_;
};

// Adds a T and fills it from a JSON object. Failures are recorded without stopping the test, and
// the component is returned in either case, so later checks may run on fields that were not read.
template <class T>
T& AddFromJson(GameObject& obj, ByName& refs, const char* json) {
    T& c = obj.AddComponent<T>();
    const ReflectedType* type = FindComponentType(T::StaticTypeName());
    // The fatal ASSERT form is not possible here, as it needs a function that returns void.
    EXPECT_NE(type, nullptr) << T::StaticTypeName() << " is not registered";
    if (!type)
        return c;
    JsonFieldReader reader("scenes/test.json", refs);
    bool ok =
        reader.ReadFields(type->fields(), InstanceOf(c), Json::parse(json), "", {}, type->name);
    EXPECT_TRUE(ok) << reader.error().problem;
    return c;
}

TEST(UiReflection, SceneFileSetsUpAWorkingButton) {
    // Half the reference resolution in both directions, so canvas units shrink by 0.5 on the
    // screen.
    UiWorld w({540, 960});
    ByName refs(w.world);
    GameObject& root = w.Create("Canvas");
    AddFromJson<Canvas>(root, refs, R"({"referenceResolution": [1080, 1920], "sortingOrder": 0})");
    GameObject& counterObj = w.Create("Counter");
    auto& counter = counterObj.AddComponent<UiTestClickCounter>();

    // Built inactive and activated once complete, as the scene loader does.
    GameObject& play = w.Create("Play", &root.transform());
    play.SetActive(false);
    auto& rt = AddFromJson<RectTransform>(play, refs, R"({
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 200], "sizeDelta": [300, 150]})");
    auto& image = AddFromJson<Image>(play, refs, R"({
        "sprite": "btn_green", "color": [1, 1, 1, 0.5], "raycastTarget": true})");
    auto& button = AddFromJson<Button>(play, refs, R"({
        "interactable": true,
        "onClick": [{"target": {"ref": "Counter"}, "component": "UiTestClickCounter",
                     "operation": "Count"}]})");
    GameObject& label = w.Create("Label", &play.transform());
    auto& text = AddFromJson<Text>(label, refs, R"({
        "text": "PLAY", "fontSize": 64, "alignment": "UpperLeft", "color": [0, 0, 0, 1],
        "raycastTarget": false})");
    play.SetActive(true);

    EXPECT_EQ(image.sprite, "btn_green");
    EXPECT_EQ(image.color.w, 0.5f);
    EXPECT_EQ(text.text, "PLAY");
    EXPECT_EQ(text.fontSize, 64.0f);
    EXPECT_EQ(text.alignment, TextAlignment::UpperLeft);
    // With anchors and pivot at (0, 0), the corner is (100, 200) * 0.5 = (50, 100). The size (300,
    // 150) * 0.5 = (150, 75) puts the far corner at (200, 175).
    Rect r = rt.screenRect();
    EXPECT_EQ(r.min, glm::vec2(50, 100));
    EXPECT_EQ(r.max, glm::vec2(200, 175));

    // The designer's list runs first, then the listeners added in code.
    int seenByListener = -1;
    // Copies the count at the moment it runs: 1 means the wired call came first, 0 that it came
    // later, and -1 that the listener did not run.
    button.AddListener([&] { seenByListener = counter.clicks; });
    // Just inside the corner at (50, 100).
    w.input.Tap({60, 110});
    w.Frame();
    w.Frame();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(seenByListener, 1);
}

TEST(UiReflection, TweenAnimationFieldsReadByName) {
    UiWorld w;
    ByName refs(w.world);
    GameObject& panel = w.Create("Settings");
    panel.AddComponent<RectTransform>();
    GameObject& holder = w.Create("Anim");
    holder.SetActive(false);
    auto& a = AddFromJson<UiTweenAnimation>(holder, refs, R"({
        "target": {"ref": "Settings"}, "animationType": "Scale", "id": "OpenSetting",
        "endValue": [1, 1, 1], "useFrom": true, "from": [0, 0, 0], "duration": 0.3,
        "delay": 0.1, "ease": "InOutSine", "autoPlay": false})");
    holder.SetActive(true);
    EXPECT_EQ(a.target.Get(), &panel);
    EXPECT_EQ(a.animationType, UiTweenType::Scale);
    EXPECT_EQ(a.ease, Ease::InOutSine);
    EXPECT_FLOAT_EQ(a.delay, 0.1f);
    // Activation alone applied the from value; no frame has run.
    EXPECT_EQ(panel.transform().localScale, glm::vec3(0.0f));
    // The tween exists even with autoPlay off, waiting to be played by id.
    EXPECT_TRUE(a.tween().IsActive());
}

}  // namespace
}  // namespace tc::test
