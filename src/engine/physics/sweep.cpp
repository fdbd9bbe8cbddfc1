#include "engine/physics/sweep.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/closest_points.h"
#include "engine/physics/overlap_tests.h"

namespace tc::collision {

namespace {

float Square(float x) {
    return x * x;
}

// Each function holds `a` still and moves `b` from `b - m` to `b`.

bool Swept(const Sphere& a, const Sphere& b, const glm::vec3& m) {
    return PointSegmentDistSq(a.center, b.center - m, b.center) <= Square(a.radius + b.radius);
}

bool Swept(const Capsule& a, const Sphere& b, const glm::vec3& m) {
    return SegmentSegmentDistSq(a.a, a.b, b.center - m, b.center) <= Square(a.radius + b.radius);
}

bool Swept(const Obb& a, const Sphere& b, const glm::vec3& m) {
    return SegmentBoxDistSq(ToBoxFrame(a, b.center - m), ToBoxFrame(a, b.center), a.half) <=
           Square(b.radius);
}

bool Swept(const Capsule& a, const Capsule& b, const glm::vec3& m) {
    // b's segment sweeps the parallelogram spanned by its own length and the motion.
    return SegmentParallelogramDistSq(a.a, a.b, b.a - m, b.b - b.a, m) <=
           Square(a.radius + b.radius);
}

bool Swept(const Obb& a, const Capsule& b, const glm::vec3& m) {
    const glm::mat3 toLocal = glm::transpose(a.axes);
    const glm::vec3 o = ToBoxFrame(a, b.a - m);
    return ParallelogramBoxDistSq(o, toLocal * (b.b - b.a), toLocal * m, a.half) <=
           Square(b.radius);
}

bool Swept(const Obb& a, const Obb& b, const glm::vec3& m) {
    // On every separating-axis candidate the two projections overlap during an interval of the
    // motion; the boxes meet exactly when all those intervals share a moment in [0, 1].
    float t0 = 0.0f, t1 = 1.0f;
    auto axis = [&](const glm::vec3& l) {
        const float len2 = glm::dot(l, l);
        if (len2 < 1e-10f)
            return true;  // parallel edges: the face axes decide
        float ra = 0.0f, rb = 0.0f;
        for (int k = 0; k < 3; ++k) {
            ra += a.half[k] * std::fabs(glm::dot(a.axes[k], l));
            rb += b.half[k] * std::fabs(glm::dot(b.axes[k], l));
        }
        const float reach = (ra + rb) * (1.0f + 1e-6f);
        const float start = glm::dot(b.center - m - a.center, l);
        const float speed = glm::dot(m, l);
        if (std::fabs(speed) <= 1e-12f * std::sqrt(len2))
            return std::fabs(start) <= reach;
        float enter = (-reach - start) / speed;
        float leave = (reach - start) / speed;
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        return t0 <= t1;
    };
    for (int i = 0; i < 3; ++i) {
        if (!axis(a.axes[i]) || !axis(b.axes[i]))
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!axis(glm::cross(a.axes[i], b.axes[j])))
                return false;
        }
    }
    return true;
}

// The remaining orders: hold b still and move a the other way.
bool Swept(const Sphere& a, const Capsule& b, const glm::vec3& m) {
    return Swept(b, a, -m);
}
bool Swept(const Sphere& a, const Obb& b, const glm::vec3& m) {
    return Swept(b, a, -m);
}
bool Swept(const Capsule& a, const Obb& b, const glm::vec3& m) {
    return Swept(b, a, -m);
}

}  // namespace

bool SweptOverlap(const Shape& a, const Shape& b, const glm::vec3& motionOfB) {
    if (glm::dot(motionOfB, motionOfB) <= 1e-14f)
        return Overlap(a, b);
    return std::visit([&](const auto& x, const auto& y) { return Swept(x, y, motionOfB); }, a, b);
}

}  // namespace tc::collision
