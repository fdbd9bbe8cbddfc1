// Implements Canvas of platform/ui_layout.h.

#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui_layout.h"

namespace tc {

TC_REGISTER_COMPONENT(Canvas);

// The smaller ratio wins, so the whole reference area fits and the spare space is split evenly. A
// 1080 x 1920 reference in a 1920 x 1080 window gets scale 0.5625 and offset (656.25, 0).
CanvasFit CanvasFit::Letterbox(glm::vec2 reference, glm::vec2 window) {
    CanvasFit f;
    if (reference.x <= 0.0f || reference.y <= 0.0f || window.x <= 0.0f || window.y <= 0.0f) {
        // Scale 0 marks a fit without area; ToReference and Refit both test for it before using
        // the fit.
        f.scale = 0.0f;
        f.offset = glm::max(window, glm::vec2(0.0f)) * 0.5f;
        return f;
    }
    f.scale = std::min(window.x / reference.x, window.y / reference.y);
    f.offset = (window - reference * f.scale) * 0.5f;
    return f;
}

glm::vec2 CanvasFit::ToReference(glm::vec2 windowPoint) const {
    if (scale <= 0.0f)
        return glm::vec2(0.0f);
    return (windowPoint - offset) / scale;
}

void Canvas::Awake() {
    // This only reports the bad value and leaves the field as it is; reference() substitutes the
    // default on each call.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
        world().log().Error(
            "Canvas: referenceResolution must be positive in both axes; using "
            "1080 x 1920",
            &gameObject());
    }
    Refit();
}

glm::vec2 Canvas::reference() const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return kDefaultReference;
    return referenceResolution;
}

CanvasFit Canvas::fit() const {
    return CanvasFit::Letterbox(reference(), world().input().screenSize());
}

void Canvas::Refit() {
    CanvasFit f = fit();
    // A window with no area (minimised) keeps the last fit rather than collapsing everything.
    if (f.scale <= 0.0f)
        return;
    Transform& t = transform();
    // The fit covers x and y only, so the z already set on the object is carried over.
    t.localPosition = glm::vec3(f.offset, t.localPosition.get().z);
    t.localScale = glm::vec3(f.scale, f.scale, 1.0f);
}

}  // namespace tc
