#pragma once
// Interface widgets: texts, images and buttons. Each lives on an object with a RectTransform
// under a Canvas. Draw order is hierarchy order: a later sibling is drawn (and hit) on top of an
// earlier one and of everything below the earlier one.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/call_list.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

class RectTransform;

// What texts and images share: a colour with alpha, and whether the pointer can hit it. A
// graphic is hit only while its component is enabled and its object active; alpha does not
// matter (a fully faded image still takes presses).
class Graphic : public Component {
  public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    float alpha() const { return color.w; }
    void SetAlpha(float a) { color.w = a; }
    RectTransform* rectTransform() const;

  protected:
    static void ReflectGraphic(Reflector& r) {
        r.Field("color", &Graphic::color);
        r.Field("raycastTarget", &Graphic::raycastTarget);
    }
};

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
TC_ENUM(TextAlignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight);

class Text final : public Graphic {
  public:
    TC_COMPONENT(Text)

    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48.0f;  // reference pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;

    static void Reflect(Reflector& r) {
        ReflectGraphic(r);
        r.Field("text", &Text::text);
        r.Field("fontSize", &Text::fontSize);
        r.Field("alignment", &Text::alignment);
    }
};

// A named sprite (an asset name the renderer resolves) tinted by `color`. Showing and hiding an
// image is enabling and disabling the component; the object stays active.
class Image final : public Graphic {
  public:
    TC_COMPONENT(Image)

    std::string sprite;

    static void Reflect(Reflector& r) {
        ReflectGraphic(r);
        r.Field("sprite", &Image::sprite);
    }
};

// A control the pointer can press. It is hit through the graphics on its object and below it.
// A click (a press on the button, then the release over it) runs the designer's `onClick` list,
// then the listeners added in code, in the order they were added.
class Button final : public Component {
  public:
    TC_COMPONENT(Button)

    bool interactable = true;
    CallList onClick;

    static void Reflect(Reflector& r) {
        r.Field("interactable", &Button::interactable);
        r.Field("onClick", &Button::onClick);
    }

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }

    // Runs the click as the event system does on a release over the button. A listener may
    // deactivate or destroy the button; the click still finishes its list.
    void Click();

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace tc
