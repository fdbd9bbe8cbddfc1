#pragma once
// The harpoon's rope: a line of points from this object to a target point. A throw (DoGrapple)
// grows the rope from nothing to its full length while a spiral runs along it; the spiral, a
// noise wobble and a vertical offset are shaped by the designer's curves over the effect's clock
// and along the rope. Empty curves give 0, so with them the rope is a straight line.
//
// Every frame while the line is enabled, with n points, point i (d = i / n) is placed at
//   P + F + m (v Magnitude.y + nUp) up + m (h Magnitude.x + nSide) right + g (0, 1, 0)
// where F runs along the straight rope out to the current reach (measured with the clock before
// this frame's advance), v and h read Curve at the point's distance times Frequency minus the
// spiral phase (h shifted by HorizontalOffset), nUp and nSide are Perlin noise at the clock minus
// d Scale plus lastGrappleTime, m is MagnitudeOverTime x MagnitudeOverDistance and g is
// GravityOverDistance x GravityOverTime x Gravity. The last point lies at (n - 1) / n of the
// reach, not at the target.
//
// The points are worked out when the line's points are first read (by the renderer; a headless
// run never reads them): each frame keeps what the points depend on, taken as that frame's
// step found it, and the line asks for them. The clock, the spiral and the reach still move
// every frame. The curves are read when the points are filled; only content edits change them.

#include <vector>

#include <glm/glm.hpp>

#include "platform/curve.h"
#include "platform/line.h"
#include "platform/noise.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class GrappleEffect : public tc::Component, private tc::LinePointSource {
  public:
    TC_COMPONENT(GrappleEffect)
    GrappleEffect() = default;
    GrappleEffect(const GrappleEffect&) = delete;
    GrappleEffect& operator=(const GrappleEffect&) = delete;
    ~GrappleEffect() override;

    // Designer settings.
    float Speed = 3.0f;          // the effect's clock runs at Speed per second
    float SpiralSpeed = 4.0f;    // spiral travel, relative to Speed
    float DistanceSpeed = 2.0f;  // how fast the rope reaches out, relative to Speed
    float Gravity = 0.5f;
    int Segments = 100;  // point count, applied at every throw
    glm::vec2 Magnitude{1.0f, 1.0f};
    float Frequency = 0.5f;  // repetitions of Curve per world unit
    float HorizontalOffset = 0.25f;
    float Strength = 0.5f;  // noise strength
    float Scale = 0.25f;    // noise input covered from the start to the end of the rope
    tc::AnimationCurve Curve;
    tc::AnimationCurve MagnitudeOverTime;
    tc::AnimationCurve MagnitudeOverDistance;
    tc::AnimationCurve GravityOverDistance;
    tc::AnimationCurve GravityOverTime;

    // State.
    float scaledTimeOffset = 0.0f;
    float spiralTimeOffset = 0.0f;
    float lastGrappleTime = 0.0f;  // ten times the game time at the last throw
    glm::vec3 grapplePoint{0.0f};
    tc::Ref<tc::LineRenderer> strand;  // taken from this object when created

    void Awake() override;
    void Update() override;

    // A throw at a point: restarts the reach, the spiral and the noise. Leaves the line's
    // enabled state alone.
    void DoGrapple(const glm::vec3& point);
    // A throw along this object's forward axis: shows the line only when the ray hits.
    void DoGrapple();
    void StopGrapple();
    // Moves the target without restarting anything.
    void SetGrapplePoint(const glm::vec3& point);

    static void Reflect(tc::Reflector& r) {
        r.Field("Speed", &GrappleEffect::Speed);
        r.Field("SpiralSpeed", &GrappleEffect::SpiralSpeed);
        r.Field("DistanceSpeed", &GrappleEffect::DistanceSpeed);
        r.Field("Gravity", &GrappleEffect::Gravity);
        r.Field("Segments", &GrappleEffect::Segments);
        r.Field("Magnitude", &GrappleEffect::Magnitude);
        r.Field("Frequency", &GrappleEffect::Frequency);
        r.Field("HorizontalOffset", &GrappleEffect::HorizontalOffset);
        r.Field("Strength", &GrappleEffect::Strength);
        r.Field("Scale", &GrappleEffect::Scale);
        r.Field("Curve", &GrappleEffect::Curve);
        r.Field("MagnitudeOverTime", &GrappleEffect::MagnitudeOverTime);
        r.Field("MagnitudeOverDistance", &GrappleEffect::MagnitudeOverDistance);
        r.Field("GravityOverDistance", &GrappleEffect::GravityOverDistance);
        r.Field("GravityOverTime", &GrappleEffect::GravityOverTime);
        r.Operation("DoGrapple", static_cast<void (GrappleEffect::*)()>(&GrappleEffect::DoGrapple));
        r.Operation("StopGrapple", &GrappleEffect::StopGrapple);
    }

    // Places the points for one frame of `dt` seconds (what Update does while the line is on).
    void Step(float dt);

  private:
    // The curves over the distance along the rope, per point: the same every frame until the
    // point count or one of the two curves changes (compared key for key, bit for bit).
    struct AlongRope {
        int count = -1;
        tc::AnimationCurve magnitudeCurve, gravityCurve;
        std::vector<float> magnitude, gravity;
    };
    const AlongRope& AlongRopeFor(int count);

    // What one frame's points depend on, as its step found it.
    struct RopeFrame {
        glm::vec3 start{0.0f}, along{0.0f}, up{0.0f}, right{0.0f};
        float reachLength = 0.0f, spiral = 0.0f, clock = 0.0f, lastGrapple = 0.0f;
        float magnitudeNow = 0.0f, gravityNow = 0.0f;
        glm::vec2 magnitude{0.0f};
        float frequency = 0.0f, horizontalOffset = 0.0f, strength = 0.0f, scale = 0.0f;
        float gravity = 0.0f;
    };
    void FillLinePoints(std::span<glm::vec3> points) override;
    void LineForgot(tc::LineRenderer& line) override;

    RopeFrame frame_;
    tc::LineRenderer* deferredOn_ = nullptr;  // the line whose points wait for frame_
    tc::PerlinNoise noise_;  // the rope's noise, its lattice cells kept from point to point
    AlongRope along_;
};
