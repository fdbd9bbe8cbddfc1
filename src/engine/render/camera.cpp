// Implements Camera of platform/camera.h: its screen size and view.

#include "platform/camera.h"

#include "platform/input.h"

namespace tc {

TC_REGISTER_COMPONENT(Camera);

Camera::~Camera() = default;

// A size counts only when both sides are positive: a viewport of 800 by 0 is passed over for the
// window, and a window with a side of 0 is passed over for the fallback. The first usable size
// wins; the two are never mixed.
glm::vec2 Camera::screenSize() const {
    if (viewportSize.x > 0.0f && viewportSize.y > 0.0f)
        return viewportSize;
    const glm::vec2 window = world().input().screenSize();
    if (window.x > 0.0f && window.y > 0.0f)
        return window;
    return kFallbackScreenSize;
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClipPlane = nearClipPlane;
    v.farClipPlane = farClipPlane;
    v.screenSize = screenSize();
    return v;
}

}  // namespace tc
