#pragma once
// Tweens of interface widgets: alpha fades of texts and images, and tween animations defined in
// scene data (the settings panel sliding in and out).
//
// A UiTweenAnimation makes one kept tween (never auto-killed) when its component wakes, paused
// unless `autoPlay`, under its `id`. Tweens().PlayForward(id) plays every animation with that id
// towards its end value, PlayBackwards(id) takes them back to the values they started from. The
// start value is read when the animation first plays; with `useFrom` the target is put at
// `from` when the component wakes, so the first play starts there.

#include <string>

#include <glm/glm.hpp>

#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/tween_reflect.h"

namespace tc {

class Graphic;
class Text;
class Image;
class RectTransform;

// Fades the alpha of a text or image to `to` over `duration` seconds (the tween dies with it).
Tween FadeGraphic(Graphic& graphic, float to, float duration);
Tween FadeText(Text& text, float to, float duration);
Tween FadeImage(Image& image, float to, float duration);

enum class UiTweenType {
    AnchorPos,  // anchoredPosition of the target's RectTransform (x, y in reference pixels)
    Scale,      // local scale of the target
    Fade,       // alpha of the target's first text or image (x)
};
TC_ENUM(UiTweenType, AnchorPos, Scale, Fade);

class UiTweenAnimation final : public Component {
  public:
    TC_COMPONENT(UiTweenAnimation)

    // The object animated; this component's own object when empty.
    Ref<GameObject> target;
    UiTweenType animationType = UiTweenType::AnchorPos;
    std::string id;
    glm::vec3 endValue{0.0f};
    bool useFrom = false;
    glm::vec3 from{0.0f};
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool autoPlay = false;

    static void Reflect(Reflector& r) {
        r.Field("target", &UiTweenAnimation::target);
        r.Field("animationType", &UiTweenAnimation::animationType);
        r.Field("id", &UiTweenAnimation::id);
        r.Field("endValue", &UiTweenAnimation::endValue);
        r.Field("useFrom", &UiTweenAnimation::useFrom);
        r.Field("from", &UiTweenAnimation::from);
        r.Field("duration", &UiTweenAnimation::duration);
        r.Field("delay", &UiTweenAnimation::delay);
        r.Field("ease", &UiTweenAnimation::ease);
        r.Field("autoPlay", &UiTweenAnimation::autoPlay);
        r.Operation("PlayForward", &UiTweenAnimation::PlayForward);
        r.Operation("PlayBackwards", &UiTweenAnimation::PlayBackwards);
    }

    void Awake() override;

    // This animation alone (the id calls of Tweens play every animation sharing the id).
    void PlayForward() { tween_.PlayForward(); }
    void PlayBackwards() { tween_.PlayBackwards(); }
    // The kept tween; stale if the animation could not be made (the error is in the log).
    const Tween& tween() const { return tween_; }

  private:
    GameObject& TargetObject() const;
    Tween Make();

    Tween tween_;
    glm::vec2 startPos_{0.0f};  // AnchorPos: read when the animation first plays
};

}  // namespace tc
