// Implements CatmullRomPath of platform/dolly_path.h.

#include <algorithm>
#include <cmath>

#include "platform/dolly_path.h"

namespace tc {
namespace {

// Knot spacing of a centripetal spline: the square root of the chord length. Merged
// duplicates keep chords positive; the floor only guards rounding.
float KnotStep(const glm::vec3& a, const glm::vec3& b) {
    return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
}

// Finer measuring than this adds nothing a camera can show; a designer's typo of a huge
// resolution must not try to fill the memory (or overflow the table's size).
constexpr int kMaxSamplesPerSegment = 1024;

}  // namespace

CatmullRomPath::CatmullRomPath(std::vector<glm::vec3> waypoints, bool looped, int samplesPerSegment)
    : looped_(looped), samples_(std::clamp(samplesPerSegment, 1, kMaxSamplesPerSegment)) {
    for (const glm::vec3& p : waypoints)
        if (points_.empty() || p != points_.back())
            points_.push_back(p);
    if (looped_ && points_.size() > 1 && points_.front() == points_.back())
        points_.pop_back();
    if (points_.size() < 2)
        looped_ = false;

    if (!looped_ && points_.size() >= 2) {
        // Mirror the neighbours at the ends so the track leaves and arrives straight.
        const std::size_t n = points_.size();
        phantoms_ = {2.0f * points_[0] - points_[1], 2.0f * points_[n - 1] - points_[n - 2]};
    }

    const int segments = segmentCount();
    cumulative_.assign(1, 0.0f);
    cumulative_.reserve(static_cast<std::size_t>(segments) * static_cast<std::size_t>(samples_) +
                        1);
    for (int i = 0; i < segments; ++i) {
        glm::vec3 previous = SegmentPoint(i, 0.0f);
        for (int k = 1; k <= samples_; ++k) {
            const glm::vec3 p = SegmentPoint(i, static_cast<float>(k) / samples_);
            cumulative_.push_back(cumulative_.back() + glm::length(p - previous));
            previous = p;
        }
    }
}

int CatmullRomPath::segmentCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2)
        return 0;
    return looped_ ? n : n - 1;
}

const glm::vec3& CatmullRomPath::ControlPoint(int index) const {
    const int n = static_cast<int>(points_.size());
    if (looped_)
        return points_[static_cast<std::size_t>(((index % n) + n) % n)];
    if (index < 0)
        return phantoms_[0];
    if (index >= n)
        return phantoms_[1];
    return points_[static_cast<std::size_t>(index)];
}

glm::vec3 CatmullRomPath::SegmentPoint(int i, float s) const {
    // Barry and Goldman's pyramid for a non-uniform Catmull-Rom segment.
    const glm::vec3& p0 = ControlPoint(i - 1);
    const glm::vec3& p1 = ControlPoint(i);
    const glm::vec3& p2 = ControlPoint(i + 1);
    const glm::vec3& p3 = ControlPoint(i + 2);
    const float t0 = 0.0f;
    const float t1 = t0 + KnotStep(p0, p1);
    const float t2 = t1 + KnotStep(p1, p2);
    const float t3 = t2 + KnotStep(p2, p3);
    const float t = t1 + (t2 - t1) * s;

    const glm::vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    const glm::vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    const glm::vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    const glm::vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const glm::vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

float CatmullRomPath::ToSplineParameter(float pathPosition) const {
    const float total = length();
    const float target = pathPosition * total;
    // Sample j sits at spline parameter j / samples_.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), target);
    const std::size_t j = std::clamp<std::size_t>(
        static_cast<std::size_t>(it - cumulative_.begin()), 1, cumulative_.size() - 1);
    const float lo = cumulative_[j - 1];
    const float hi = cumulative_[j];
    const float f = hi > lo ? std::clamp((target - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
    return (static_cast<float>(j - 1) + f) / static_cast<float>(samples_);
}

glm::vec3 CatmullRomPath::EvaluatePosition(float pathPosition) const {
    if (points_.empty())
        return glm::vec3(0.0f);
    if (points_.size() == 1 || !std::isfinite(pathPosition))
        return points_.front();
    if (looped_) {
        pathPosition -= std::floor(pathPosition);
    } else {
        // The ends are the waypoints themselves, not a sampled approximation.
        if (pathPosition <= 0.0f)
            return points_.front();
        if (pathPosition >= 1.0f)
            return points_.back();
    }
    const float u = ToSplineParameter(pathPosition);
    const int segments = segmentCount();
    const int i = std::min(static_cast<int>(u), segments - 1);
    return SegmentPoint(i, u - static_cast<float>(i));
}

glm::vec3 CatmullRomPath::EvaluateTangent(float pathPosition) const {
    if (points_.size() < 2)
        return {0.0f, 0.0f, 1.0f};
    if (!std::isfinite(pathPosition))
        pathPosition = 0.0f;
    if (!looped_)
        pathPosition = std::clamp(pathPosition, 0.0f, 1.0f);
    // A short central difference in arc length, one-sided at the ends of an open path.
    const float h = 0.5f / static_cast<float>(segmentCount() * samples_);
    float a = pathPosition - h;
    float b = pathPosition + h;
    if (!looped_) {
        a = std::max(a, 0.0f);
        b = std::min(b, 1.0f);
    }
    const glm::vec3 d = EvaluatePosition(b) - EvaluatePosition(a);
    const float len = glm::length(d);
    return len > 0.0f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

}  // namespace tc
