// Screen <-> world conversions of a camera and the OpenGL conventions of its matrices.

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/camera.h"

namespace tc {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
glm::quat Pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

// 90 degrees vertical on a 200 x 100 screen: at depth 1 the view spans x in [-2, 2], y in [-1, 1].
CameraView WideView(glm::vec3 position = {}, glm::quat rotation = {1, 0, 0, 0}) {
    CameraView v;
    v.position = position;
    v.rotation = rotation;
    v.fieldOfView = 90.0f;
    v.nearClipPlane = 0.5f;
    v.farClipPlane = 100.0f;
    v.screenSize = {200.0f, 100.0f};
    return v;
}

TEST(CameraView, RayThroughScreenCentreIsForward) {
    const struct {
        const char* name;
        glm::vec3 position;
        glm::quat rotation;
    } poses[] = {
        {"identity", {0, 0, 0}, {1, 0, 0, 0}},
        {"moved", {3, -20, 7}, {1, 0, 0, 0}},
        {"yawed", {1, 2, 3}, Yaw(90.0f)},
        {"pitched down", {0, 5, 0}, Pitch(30.0f)},
        {"yaw and pitch", {-4, 1, 9}, Yaw(-135.0f) * Pitch(-20.0f)},
    };
    for (const auto& p : poses) {
        const CameraView v = WideView(p.position, p.rotation);
        const Ray ray = v.ScreenPointToRay({100.0f, 50.0f});
        ExpectNear(ray.direction, v.forward(), 1e-5f, p.name);
        // The ray starts on the near plane, straight ahead.
        ExpectNear(ray.origin, p.position + v.forward() * v.nearClipPlane, 1e-5f, p.name);
    }
}

TEST(CameraView, RaysThroughCornersOpenOnTheRightSides) {
    // Yawed 90 degrees the camera faces +x; its right is then -z (our frame is left-handed).
    const struct {
        const char* name;
        glm::quat rotation;
        glm::vec2 screen;
        glm::vec3 direction;  // before normalising
    } corners[] = {
        {"bottom-left", {1, 0, 0, 0}, {0, 0}, {-2, -1, 1}},
        {"bottom-right", {1, 0, 0, 0}, {200, 0}, {2, -1, 1}},
        {"top-left", {1, 0, 0, 0}, {0, 100}, {-2, 1, 1}},
        {"top-right", {1, 0, 0, 0}, {200, 100}, {2, 1, 1}},
        {"mid-right edge", {1, 0, 0, 0}, {200, 50}, {2, 0, 1}},
        {"yawed top-right", Yaw(90.0f), {200, 100}, {1, 1, -2}},
        {"yawed bottom-left", Yaw(90.0f), {0, 0}, {1, -1, 2}},
    };
    for (const auto& c : corners) {
        const Ray ray = WideView({}, c.rotation).ScreenPointToRay(c.screen);
        ExpectNear(ray.direction, glm::normalize(c.direction), 1e-5f, c.name);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f) << c.name;
    }
}

TEST(CameraView, ScreenToWorldAndBackRoundTrip) {
    const CameraView v = WideView({2, -20, 15}, Yaw(30.0f) * Pitch(15.0f));
    const glm::vec3 screenPoints[] = {
        {100, 50, 5}, {0, 0, 1}, {200, 100, 30}, {37.5f, 81, 0.7f}, {150, 12, 99}, {-40, 130, 5},
    };
    for (const glm::vec3& s : screenPoints) {
        const glm::vec3 world = v.ScreenToWorldPoint(s);
        // The depth is the distance along the forward axis.
        EXPECT_NEAR(glm::dot(world - v.position, v.forward()), s.z, 1e-4f);
        const glm::vec3 back = v.WorldToScreenPoint(world);
        ExpectNear(back, s, 2e-3f, "screen -> world -> screen");
    }
    const glm::vec3 worldPoints[] = {{2, -20, 20}, {10, -15, 40}, {-3, -22, 18}};
    for (const glm::vec3& w : worldPoints)
        ExpectNear(v.ScreenToWorldPoint(v.WorldToScreenPoint(w)), w, 2e-3f,
                   "world -> screen -> world");
}

TEST(CameraView, MatricesFollowOpenGLConventions) {
    // Camera at (0, 0, -10) looking along +z: world +x is screen right, +y is screen up, and
    // the near and far planes map to depth -1 and +1 of OpenGL's clip volume.
    const CameraView v = WideView({0, 0, -10});
    const glm::mat4 clipFromWorld = v.ProjectionMatrix() * v.ViewMatrix();
    auto ndc = [&](glm::vec3 p) {
        const glm::vec4 c = clipFromWorld * glm::vec4(p, 1.0f);
        return glm::vec3(c) / c.w;
    };
    const struct {
        const char* name;
        glm::vec3 world;
        glm::vec3 expectedNdc;
    } table[] = {
        {"near centre", {0, 0, -9.5f}, {0, 0, -1}},
        {"far centre", {0, 0, 90}, {0, 0, 1}},
        {"right edge at depth 1", {2, 0, -9}, {1, 0, std::nanf("")}},
        {"top edge at depth 4", {0, 4, -6}, {0, 1, std::nanf("")}},
    };
    for (const auto& t : table) {
        const glm::vec3 n = ndc(t.world);
        EXPECT_NEAR(n.x, t.expectedNdc.x, 1e-5f) << t.name;
        EXPECT_NEAR(n.y, t.expectedNdc.y, 1e-5f) << t.name;
        if (!std::isnan(t.expectedNdc.z)) {
            EXPECT_NEAR(n.z, t.expectedNdc.z, 1e-4f) << t.name;
        }
    }
    // In eye space the camera looks down -z.
    const glm::vec4 eye = v.ViewMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(eye.z, -10.0f, 1e-5f);
}

TEST(CameraView, PointsBehindTheCameraHaveNegativeDepth) {
    const CameraView v = WideView({0, 0, 0}, Yaw(180.0f));
    EXPECT_NEAR(v.WorldToScreenPoint({0, 0, 5}).z, -5.0f, 1e-4f);
    EXPECT_NEAR(v.WorldToScreenPoint({0, 0, -5}).z, 5.0f, 1e-4f);
    // A point in the camera's own plane stays finite.
    const glm::vec3 s = v.WorldToScreenPoint({3, 0, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST(CameraView, EmptyScreenFallsBackToTheReferenceSize) {
    CameraView v = WideView();
    v.screenSize = {0, 0};
    EXPECT_FLOAT_EQ(v.aspect(), kFallbackScreenSize.x / kFallbackScreenSize.y);
    const Ray ray = v.ScreenPointToRay(kFallbackScreenSize * 0.5f);
    ExpectNear(ray.direction, {0, 0, 1}, 1e-5f, "centre of the fallback screen");
}

}  // namespace
}  // namespace tc
