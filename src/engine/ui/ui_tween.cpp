// Implements platform/ui_tween.h.

#include <string>

#include "platform/log.h"
#include "platform/ui_layout.h"
#include "platform/ui_tween.h"
#include "platform/ui_widgets.h"

namespace tc {

// Builds the tweens that animate a UI object's alpha, scale or anchored position, either straight
// from code through the fade helpers or from a component's fields. On Awake the component has Make
// pick the tween for its animation type, then sets it up and leaves it paused unless autoPlay is
// on.
TC_REGISTER_COMPONENT(UiTweenAnimation);

Tween FadeGraphic(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;  // the tween dies with the graphic, so the pointer never dangles
    return graphic.world().tweens().Fade(
        graphic, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration);
}

Tween FadeText(Text& text, float to, float duration) {
    return FadeGraphic(text, to, duration);
}

Tween FadeImage(Image& image, float to, float duration) {
    return FadeGraphic(image, to, duration);
}

namespace {

// Takes the first live graphic in component order, so on an object with both a text and an image
// only the earlier one fades.
Graphic* FirstGraphic(const GameObject& obj) {
    for (auto& c : obj.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsAlive())
            return g;
    return nullptr;
}

}  // namespace

GameObject& UiTweenAnimation::TargetObject() const {
    GameObject* t = target.Get();
    return t ? *t : gameObject();
}

void UiTweenAnimation::Awake() {
    tween_ = Make();
    if (!tween_.IsActive())
        return;
    // The link to this component matters when the target is another object, because the AnchorPos
    // callbacks capture this.
    tween_.SetEase(ease).SetDelay(delay).SetId(id).SetAutoKill(false).SetLink(*this);
    if (!autoPlay)
        tween_.Pause();
}

Tween UiTweenAnimation::Make() {
    GameObject& obj = TargetObject();
    Tweens& tweens = world().tweens();
    auto missing = [&](const char* what) {
        world().log().Error("UiTweenAnimation '" + id + "' on " + gameObject().name + ": target " +
                                obj.name + " has no " + what + " to animate",
                            &gameObject());
        return Tween();
    };
    switch (animationType) {
        case UiTweenType::AnchorPos: {
            RectTransform* rt = obj.GetComponent<RectTransform>();
            if (!rt)
                return missing("RectTransform");
            // The from value is written during Awake, so the object already shows it while the
            // delay runs.
            if (useFrom)
                rt->SetAnchoredPosition(glm::vec2(from));
            // The tween drives a progress value, not the position itself: the getter records the
            // start position and returns 0, and the setter mixes. From (0, 100) to (0, 20), p =
            // 0.5 gives (0, 60).
            return tweens.To(
                *rt,
                [this, rt] {
                    startPos_ = rt->anchoredPosition();
                    return 0.0f;
                },
                [this, rt](float p) {
                    rt->SetAnchoredPosition(glm::mix(startPos_, glm::vec2(endValue), p));
                },
                1.0f, duration);
        }
        case UiTweenType::Scale:
            if (useFrom)
                obj.transform().localScale = from;
            return tweens.Scale(obj.transform(), endValue, duration);
        case UiTweenType::Fade: {
            Graphic* g = FirstGraphic(obj);
            if (!g)
                return missing("text or image");
            if (useFrom)
                g->SetAlpha(from.x);
            return tweens.Fade(
                *g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, endValue.x,
                duration);
        }
    }
    return Tween();
}

}  // namespace tc
