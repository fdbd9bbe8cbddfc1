#pragma once
// The camera that draws the world, and the conversions between screen and world.
//
// World frame: +x right, +y up, +z forward (a left-handed frame); a camera looks along its
// transform's forward axis. Screen points are window pixels with the origin at the bottom-left
// corner, y up; a screen depth is the distance in world units in front of the camera, measured
// along its forward axis.
//
// The matrices are made for desktop OpenGL as they stand: ViewMatrix() maps world points into
// OpenGL's right-handed eye space (camera at the origin looking down -z, +y up, +x right) by
// flipping z after moving into the camera's frame, and ProjectionMatrix() is the usual OpenGL
// perspective into clip space with depth -1..1 (glm::perspectiveRH_NO). Because of that flip,
// a triangle wound counter-clockwise when seen from the front in our world (so that
// glm::cross(b - a, c - a) points at the viewer) shows up clockwise on the screen: the desktop
// renderer sets glFrontFace(GL_CW) for meshes built that way.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ray.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

class CameraBrain;
class VirtualCamera;

// Screen size used when neither the camera nor the window gives one (the interface's
// reference layout, portrait).
inline constexpr glm::vec2 kFallbackScreenSize{1080.0f, 1920.0f};

// Everything a projection needs, without the scene: a pose, a lens and the screen.
struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec2 screenSize = kFallbackScreenSize;  // pixels

    float aspect() const;  // width / height
    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }

    // World -> OpenGL eye space, and eye space -> clip space (see the note at the top).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // The ray from the near plane through a screen point; the direction is unit length.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // (x, y, depth) -> the world point `depth` units in front of the camera under (x, y).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenAndDepth) const;
    // World point -> (x, y, depth). Points behind the camera get a negative depth (and mirrored
    // x, y), as a pinhole would give them.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // WorldToScreenPoint for many points of one view: its matrices worked out once, the same
    // results bit for bit.
    struct ScreenProjector {
        glm::mat4 worldToClip{1.0f};
        glm::vec2 size = kFallbackScreenSize;
        glm::vec3 operator()(const glm::vec3& world) const;
    };
    ScreenProjector Projector() const;
};

class Camera final : public Component {
  public:
    TC_COMPONENT(Camera)
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees; the camera brain drives it
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The pixel size this camera draws into; (0, 0) means the window (Input's screenSize).
    glm::vec2 viewportSize{0.0f};
    glm::vec4 backgroundColor{0.2f, 0.45f, 0.7f, 1.0f};

    static void Reflect(Reflector& r) {
        r.Field("fieldOfView", &Camera::fieldOfView);
        r.Field("nearClipPlane", &Camera::nearClipPlane);
        r.Field("farClipPlane", &Camera::farClipPlane);
        r.Field("viewportSize", &Camera::viewportSize);
        r.Field("backgroundColor", &Camera::backgroundColor);
    }

    // The main camera is the one on an object tagged "MainCamera".
    bool isMain() const { return gameObject().CompareTag("MainCamera"); }

    // The screen this camera projects to: viewportSize, else the window, else the fallback.
    glm::vec2 screenSize() const;
    float aspect() const { return view().aspect(); }
    // A snapshot of the pose, lens and screen as they are now.
    CameraView view() const;

    glm::mat4 worldToCameraMatrix() const { return view().ViewMatrix(); }
    glm::mat4 projectionMatrix() const { return view().ProjectionMatrix(); }
    Ray ScreenPointToRay(const glm::vec2& screen) const { return view().ScreenPointToRay(screen); }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenAndDepth) const {
        return view().ScreenToWorldPoint(screenAndDepth);
    }
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const {
        return view().WorldToScreenPoint(world);
    }
};

// The world's camera service (World::cameras()).
class CameraSystem {
  public:
    virtual ~CameraSystem() = default;
    // The first active, enabled camera on an object tagged "MainCamera"; failing that, the first
    // active, enabled camera; null when there is none.
    virtual Camera* main() const = 0;
    // The brain driving the main camera (on its object), else the first active brain; or null.
    virtual CameraBrain* brain() const = 0;
    // The virtual camera the brain shows now (the one it blends towards), or null.
    virtual VirtualCamera* liveCamera() const = 0;

    // Engine use: a stamp for a virtual camera that has just been enabled; later stamps are
    // larger, so equal priorities go to the most recently activated camera.
    virtual std::uint64_t NextActivationStamp() = 0;
};

}  // namespace tc
