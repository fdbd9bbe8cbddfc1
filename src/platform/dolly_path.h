#pragma once
// A smooth camera track through waypoints.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every waypoint and, unlike
// the uniform kind, never overshoots into loops or turns back when waypoints are unevenly
// spaced, so a camera on it always moves forward. Positions along it are normalised by arc
// length: 0 is the first waypoint, 1 the last (or the first again on a looped path), 0.5 the
// point half the track's length from the start. Open paths clamp positions outside 0..1; looped
// paths wrap them.

#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

class CatmullRomPath {
  public:
    CatmullRomPath() = default;
    // Repeated consecutive waypoints are merged (they add no length). `samplesPerSegment` sets
    // how finely the arc length is measured.
    explicit CatmullRomPath(std::vector<glm::vec3> waypoints, bool looped = false,
                            int samplesPerSegment = 32);

    glm::vec3 EvaluatePosition(float pathPosition) const;
    // Unit direction of travel at a path position; +z for a path with fewer than two points.
    glm::vec3 EvaluateTangent(float pathPosition) const;
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    const std::vector<glm::vec3>& waypoints() const { return points_; }
    bool looped() const { return looped_; }

  private:
    int segmentCount() const;
    // Point at parameter s (0..1) of segment i, between waypoints i and i + 1.
    glm::vec3 SegmentPoint(int i, float s) const;
    const glm::vec3& ControlPoint(int index) const;
    float ToSplineParameter(float pathPosition) const;  // segment index + fraction

    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> phantoms_;  // extra end points of an open path
    bool looped_ = false;
    int samples_ = 32;
    std::vector<float> cumulative_;  // arc length at each sample, segment by segment
};

// A path in the scene; waypoints are local to the path's object.
class DollyPath : public Component {
  public:
    TC_COMPONENT(DollyPath)
    ~DollyPath() override;

    std::vector<glm::vec3> waypoints;
    bool looped = false;
    int resolution = 32;  // arc-length samples per segment

    static void Reflect(Reflector& r) {
        r.Field("waypoints", &DollyPath::waypoints);
        r.Field("looped", &DollyPath::looped);
        r.Field("resolution", &DollyPath::resolution);
    }

    // World position and unit world direction at a normalised path position.
    glm::vec3 EvaluatePosition(float pathPosition) const;
    glm::vec3 EvaluateTangent(float pathPosition) const;
    // Length in the path's local units.
    float PathLength() const { return path().length(); }

    // The spline for the current waypoints (rebuilt when they change).
    const CatmullRomPath& path() const;

  private:
    mutable CatmullRomPath cache_;
    mutable std::vector<glm::vec3> cachedWaypoints_;
    mutable bool cachedLooped_ = false;
    mutable int cachedResolution_ = 0;
};

}  // namespace tc
