#pragma once
// Distances between points, segments, parallelograms and boxes: the exact building blocks of
// the overlap and sweep tests. All return squared distances; boxes are centred at the origin
// and aligned with the axes (callers move everything into the box's frame first).

#include <glm/glm.hpp>

namespace tc::collision {

glm::vec3 ClosestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
float PointSegmentDistSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
float SegmentSegmentDistSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2);

// Box [-half, half].
float PointBoxDistSq(const glm::vec3& p, const glm::vec3& half);
bool SegmentTouchesBox(const glm::vec3& p, const glm::vec3& q, const glm::vec3& half);
float SegmentBoxDistSq(const glm::vec3& p, const glm::vec3& q, const glm::vec3& half);

// The parallelogram {o + s*e1 + u*e2 : s, u in [0, 1]}; it may be flat (e1, e2 parallel or zero).
float PointParallelogramDistSq(const glm::vec3& p, const glm::vec3& o, const glm::vec3& e1,
                               const glm::vec3& e2);
float SegmentParallelogramDistSq(const glm::vec3& p, const glm::vec3& q, const glm::vec3& o,
                                 const glm::vec3& e1, const glm::vec3& e2);
float ParallelogramBoxDistSq(const glm::vec3& o, const glm::vec3& e1, const glm::vec3& e2,
                             const glm::vec3& half);

}  // namespace tc::collision
