#include "engine/physics/closest_points.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tc::collision {

namespace {

constexpr float kTiny = 1e-12f;

float LengthSq(const glm::vec3& v) {
    return glm::dot(v, v);
}

// The twelve edges of the box [-half, half], as (start, end) pairs.
template <class Fn>
void ForEachBoxEdge(const glm::vec3& h, Fn&& fn) {
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2) {
            for (int sv = -1; sv <= 1; sv += 2) {
                glm::vec3 a(0.0f);
                a[u] = su * h[u];
                a[v] = sv * h[v];
                glm::vec3 b = a;
                a[axis] = -h[axis];
                b[axis] = h[axis];
                fn(a, b);
            }
        }
    }
}

// Where on the (non-flat) parallelogram's plane `p` lies, in (s, u) coordinates.
glm::vec2 PlaneCoordinates(const glm::vec3& p, const glm::vec3& o, const glm::vec3& e1,
                           const glm::vec3& e2) {
    const glm::vec3 d = p - o;
    const float a = glm::dot(e1, e1), b = glm::dot(e1, e2), c = glm::dot(e2, e2);
    const float d1 = glm::dot(d, e1), d2 = glm::dot(d, e2);
    const float det = a * c - b * b;
    return {(c * d1 - b * d2) / det, (a * d2 - b * d1) / det};
}

bool Flat(const glm::vec3& e1, const glm::vec3& e2) {
    const float scale = LengthSq(e1) * LengthSq(e2);
    return LengthSq(glm::cross(e1, e2)) <= 1e-10f * scale || scale <= kTiny;
}

bool InUnitSquare(const glm::vec2& st) {
    return st.x >= 0.0f && st.x <= 1.0f && st.y >= 0.0f && st.y <= 1.0f;
}

template <class Fn>
void ForEachParallelogramEdge(const glm::vec3& o, const glm::vec3& e1, const glm::vec3& e2,
                              Fn&& fn) {
    fn(o, o + e1);
    fn(o, o + e2);
    fn(o + e1, o + e1 + e2);
    fn(o + e2, o + e1 + e2);
}

}  // namespace

glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = LengthSq(ab);
    if (len2 <= kTiny)
        return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

float PointSegmentDistSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    return LengthSq(p - ClosestPointOnSegment(p, a, b));
}

float SegmentSegmentDistSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = LengthSq(d1), e = LengthSq(d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny)
        return LengthSq(r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments: any s works, start from 0 and let the clamps settle it.
            s = denom > kTiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return LengthSq((p1 + d1 * s) - (p2 + d2 * t));
}

float PointBoxDistSq(const glm::vec3& p, const glm::vec3& half) {
    const glm::vec3 outside = glm::max(glm::abs(p) - half, glm::vec3(0.0f));
    return LengthSq(outside);
}

bool SegmentTouchesBox(const glm::vec3& p, const glm::vec3& q, const glm::vec3& half) {
    // Clip the segment's parameter range against the three slabs.
    const glm::vec3 d = q - p;
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) <= kTiny) {
            if (std::fabs(p[i]) > half[i])
                return false;
            continue;
        }
        float ta = (-half[i] - p[i]) / d[i];
        float tb = (half[i] - p[i]) / d[i];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return false;
    }
    return true;
}

float SegmentBoxDistSq(const glm::vec3& p, const glm::vec3& q, const glm::vec3& half) {
    if (SegmentTouchesBox(p, q, half))
        return 0.0f;
    // Apart: the closest pair has an end of the segment, or lies on one of the box's edges.
    float best = std::min(PointBoxDistSq(p, half), PointBoxDistSq(q, half));
    ForEachBoxEdge(half, [&](const glm::vec3& a, const glm::vec3& b) {
        best = std::min(best, SegmentSegmentDistSq(p, q, a, b));
    });
    return best;
}

float PointParallelogramDistSq(const glm::vec3& p, const glm::vec3& o, const glm::vec3& e1,
                               const glm::vec3& e2) {
    if (!Flat(e1, e2)) {
        const glm::vec2 st = PlaneCoordinates(p, o, e1, e2);
        if (InUnitSquare(st))
            return LengthSq(p - (o + e1 * st.x + e2 * st.y));
    }
    // Outside the face, or a flat parallelogram (which its four edges cover).
    float best = std::numeric_limits<float>::infinity();
    ForEachParallelogramEdge(o, e1, e2, [&](const glm::vec3& a, const glm::vec3& b) {
        best = std::min(best, PointSegmentDistSq(p, a, b));
    });
    return best;
}

float SegmentParallelogramDistSq(const glm::vec3& p, const glm::vec3& q, const glm::vec3& o,
                                 const glm::vec3& e1, const glm::vec3& e2) {
    if (!Flat(e1, e2)) {
        // Does the segment pierce the face?
        const glm::vec3 n = glm::cross(e1, e2);
        const float dp = glm::dot(p - o, n), dq = glm::dot(q - o, n);
        if ((dp <= 0.0f && dq >= 0.0f) || (dp >= 0.0f && dq <= 0.0f)) {
            if (dp != dq) {
                const glm::vec3 x = p + (q - p) * (dp / (dp - dq));
                if (InUnitSquare(PlaneCoordinates(x, o, e1, e2)))
                    return 0.0f;
            }
        }
    }
    // Apart: the closest pair has an end of the segment or lies on an edge of the parallelogram.
    float best =
        std::min(PointParallelogramDistSq(p, o, e1, e2), PointParallelogramDistSq(q, o, e1, e2));
    ForEachParallelogramEdge(o, e1, e2, [&](const glm::vec3& a, const glm::vec3& b) {
        best = std::min(best, SegmentSegmentDistSq(p, q, a, b));
    });
    return best;
}

float ParallelogramBoxDistSq(const glm::vec3& o, const glm::vec3& e1, const glm::vec3& e2,
                             const glm::vec3& half) {
    // Between two convex polytopes some closest pair lies on an edge of one of them; and if they
    // meet, an edge of one touches the other (the parallelogram is flat, so it cannot hold the
    // box inside it).
    float best = std::numeric_limits<float>::infinity();
    ForEachParallelogramEdge(o, e1, e2, [&](const glm::vec3& a, const glm::vec3& b) {
        best = std::min(best, SegmentBoxDistSq(a, b, half));
    });
    if (best == 0.0f)
        return 0.0f;
    ForEachBoxEdge(half, [&](const glm::vec3& a, const glm::vec3& b) {
        best = std::min(best, SegmentParallelogramDistSq(a, b, o, e1, e2));
    });
    return best;
}

}  // namespace tc::collision
