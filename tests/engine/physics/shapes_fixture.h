/*
 * Builds spheres, turned boxes and capsules for the tests to compare, either from given numbers or
 * drawn at random. The random draws share one seeded generator, so the same seed and the same
 * sequence of calls give the same shapes, and an extra draw shifts those that follow. Growing or
 * moving a shape works on a copy, which lets a caller try one shape at many sizes and places
 * without changing it.
 */
#pragma once
// Small builders for world-space shapes used by the collision tests.

#include <ostream>
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collision_shapes.h"

namespace tc::collision::testing {

// glm's quaternion takes its angles in radians, hence the conversion; the columns of the result
// are the turned x, y and z axes.
inline glm::mat3 Turn(const glm::vec3& eulerDegrees) {
    return glm::mat3_cast(glm::quat(glm::radians(eulerDegrees)));
}

inline Obb Box(const glm::vec3& center, const glm::vec3& half, const glm::vec3& eulerDeg = {}) {
    return Obb{center, Turn(eulerDeg), half};
}

inline Sphere Ball(const glm::vec3& center, float radius) {
    return Sphere{center, radius};
}

inline Capsule Pill(const glm::vec3& a, const glm::vec3& b, float radius) {
    return Capsule{a, b, radius};
}

// The names must stand in the order of Shape's alternatives, because index() picks them by
// position.
inline const char* KindName(const Shape& s) {
    static const char* names[] = {"sphere", "box", "capsule"};
    return names[s.index()];
}

// Random shapes inside a few units of the origin, for cross-checks against slow references.
class ShapeSource {
  public:
    explicit ShapeSource(unsigned seed) : gen_(seed) {}

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(gen_);
    }
    glm::vec3 Point(float r) { return {Uniform(-r, r), Uniform(-r, r), Uniform(-r, r)}; }
    Obb RandomBox() {
        return Box(Point(2.0f), {Uniform(0.05f, 1.5f), Uniform(0.05f, 1.5f), Uniform(0.05f, 1.5f)},
                   Point(180.0f));
    }
    Sphere RandomBall() { return Ball(Point(2.0f), Uniform(0.05f, 1.2f)); }
    Capsule RandomPill() {
        const glm::vec3 c = Point(2.0f);
        const glm::vec3 h = Point(1.2f);
        return Pill(c - h, c + h, Uniform(0.05f, 0.8f));
    }
    Shape RandomShape() {
        switch (std::uniform_int_distribution<int>(0, 2)(gen_)) {
            case 0:
                return RandomBall();
            case 1:
                return RandomBox();
            default:
                return RandomPill();
        }
    }

  private:
    std::mt19937 gen_;
};

// The shape grown by `by` in every direction (a box grows a little more, at its corners).
inline Shape Inflated(const Shape& s, float by) {
    struct V {
        float by;
        Shape operator()(Sphere x) const { return x.radius += by, Shape(x); }
        // Adds to the half sizes, so a corner moves out by sqrt(3) * by, about 1.73 times as far
        // as a face.
        Shape operator()(Obb x) const { return x.half += glm::vec3(by), Shape(x); }
        Shape operator()(Capsule x) const { return x.radius += by, Shape(x); }
    };
    return std::visit(V{by}, s);
}

inline Shape Moved(const Shape& s, const glm::vec3& by) {
    struct V {
        glm::vec3 by;
        Shape operator()(Sphere x) const { return x.center += by, Shape(x); }
        Shape operator()(Obb x) const { return x.center += by, Shape(x); }
        Shape operator()(Capsule x) const { return x.a += by, x.b += by, Shape(x); }
    };
    return std::visit(V{by}, s);
}

}  // namespace tc::collision::testing
