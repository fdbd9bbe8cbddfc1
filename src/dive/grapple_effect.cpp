/*
 * Animates the rope in two stages that share frame_. Step moves the clocks on and copies what the
 * points depend on into frame_, then leaves this effect with the line as its point source;
 * FillLinePoints turns that copy into positions when the line asks. AlongRopeFor serves both from
 * one cached table. deferredOn_ remembers the line still waiting, so the link can be cut from
 * either side.
 */
#include "dive/grapple_effect.h"

#include <algorithm>
#include <cstring>

#include "platform/noise.h"
#include "platform/physics.h"
#include "platform/ray.h"

TC_REGISTER_COMPONENT(GrappleEffect);

// A line still waiting for points holds this effect as their source; without Forget it could ask a
// destroyed object for them.
GrappleEffect::~GrappleEffect() {
    if (deferredOn_)
        deferredOn_->Forget(*this);
}

void GrappleEffect::LineForgot(tc::LineRenderer& line) {
    if (deferredOn_ == &line)
        deferredOn_ = nullptr;
}

void GrappleEffect::Awake() {
    strand = gameObject().GetComponent<tc::LineRenderer>();
}

void GrappleEffect::Update() {
    if (strand && strand->enabled())
        Step(world().deltaTime());
}

void GrappleEffect::DoGrapple(const glm::vec3& point) {
    grapplePoint = point;
    // With the clock at 0 the next Step measures a reach of 0, so the rope grows out from its
    // start again.
    scaledTimeOffset = 0.0f;
    spiralTimeOffset = 0.0f;
    if (strand && strand->positionCount() != Segments)
        strand->SetPositionCount(Segments);
    // Added to the noise input, so throws at different times read different places: 2 s gives 20,
    // 2.5 s gives 25.
    lastGrappleTime = world().time() * 10.0f;
}

void GrappleEffect::DoGrapple() {
    const tc::Ray ray(transform().position(), transform().forward());
    tc::RaycastHit hit;
    const bool didHit = world().physics().Raycast(ray, hit);
    if (strand)
        strand->SetEnabled(didHit);
    if (didHit)
        DoGrapple(hit.point);
}

void GrappleEffect::StopGrapple() {
    if (strand)
        strand->SetEnabled(false);
}

void GrappleEffect::SetGrapplePoint(const glm::vec3& point) {
    grapplePoint = point;
}

namespace {

bool SameKeys(const tc::AnimationCurve& a, const tc::AnimationCurve& b) {
    return a.keys().size() == b.keys().size() &&
           (a.keys().empty() || std::memcmp(a.keys().data(), b.keys().data(),
                                            a.keys().size() * sizeof(tc::Keyframe)) == 0);
}

}  // namespace

// Refills the table when the count or either curve has changed, else returns it as stored. With a
// count of 4, d takes 0, 0.25, 0.5 and 0.75, never 1. A negative count leaves both vectors empty.
const GrappleEffect::AlongRope& GrappleEffect::AlongRopeFor(int count) {
    if (along_.count == count && SameKeys(along_.magnitudeCurve, MagnitudeOverDistance) &&
        SameKeys(along_.gravityCurve, GravityOverDistance))
        return along_;
    along_.count = count;
    along_.magnitudeCurve = MagnitudeOverDistance;
    along_.gravityCurve = GravityOverDistance;
    along_.magnitude.resize(static_cast<std::size_t>(std::max(count, 0)));
    along_.gravity.resize(along_.magnitude.size());
    for (int i = 0; i < count; ++i) {
        // The same d as the point's own (Step).
        const float d = static_cast<float>(i) / static_cast<float>(count);
        along_.magnitude[static_cast<std::size_t>(i)] = MagnitudeOverDistance.Evaluate(d);
        along_.gravity[static_cast<std::size_t>(i)] = GravityOverDistance.Evaluate(d);
    }
    return along_;
}

void GrappleEffect::Step(float dt) {
    tc::LineRenderer* line = strand.Get();
    if (!line)
        return;
    RopeFrame f;
    f.start = transform().position();
    const glm::vec3 toTarget = grapplePoint - f.start;
    const float length = glm::length(toTarget);
    // A target exactly on the start has no direction; dividing by its zero length would put NaN
    // into the points.
    f.along = length > 0.0f ? toTarget / length : glm::vec3(0.0f);

    // The reach is measured with the clock as it was before this frame's advance.
    const float reach = std::clamp(scaledTimeOffset * DistanceSpeed, 0.0f, 1.0f);
    // At the default settings the clock gains 3 per second and the reach is twice the clock, so
    // the rope is fully out after 1/6 s. The spiral gains 12 per second until then and stands
    // still afterwards.
    scaledTimeOffset += Speed * dt;
    if (reach < 1.0f)
        spiralTimeOffset += Speed * SpiralSpeed * dt;
    f.reachLength = reach * length;
    f.spiral = spiralTimeOffset;
    f.clock = scaledTimeOffset;
    f.lastGrapple = lastGrappleTime;

    f.up = transform().up();
    f.right = transform().right();
    // The curves over the clock are the same for every point of this frame.
    f.magnitudeNow = MagnitudeOverTime.Evaluate(scaledTimeOffset);
    f.gravityNow = GravityOverTime.Evaluate(scaledTimeOffset);
    f.magnitude = Magnitude;
    f.frequency = Frequency;
    f.horizontalOffset = HorizontalOffset;
    f.strength = Strength;
    f.scale = Scale;
    f.gravity = Gravity;
    AlongRopeFor(line->positionCount());
    frame_ = f;
    if (deferredOn_ && deferredOn_ != line)
        deferredOn_->Forget(*this);  // the points of the line it drew before
    deferredOn_ = line;
    line->DeferPoints(*this);
}

void GrappleEffect::FillLinePoints(std::span<glm::vec3> points) {
    deferredOn_ = nullptr;  // the line has what it waited for
    const RopeFrame& f = frame_;
    const int count = static_cast<int>(points.size());
    const AlongRope& perPoint = AlongRopeFor(count);
    for (int i = 0; i < count; ++i) {
        const float d = static_cast<float>(i) / static_cast<float>(count);
        const glm::vec3 onRope = f.along * (f.reachLength * d);
        // At 10 units out with Frequency 0.5 and a spiral phase of 2, s is 3. A growing phase
        // slides the pattern outward along the rope.
        const float s = glm::length(onRope) * f.frequency - f.spiral;
        const float vertical = Curve.Evaluate(s);
        const float sideways = Curve.Evaluate(s + f.horizontalOffset);
        const float k = f.clock - d * f.scale + f.lastGrapple;
        // Spreads a noise value in 0..1 over -Strength..Strength: 0.75 with Strength 0.5 gives
        // 0.25. The swapped arguments below give the sideways wobble its own course.
        const float noiseUp = f.strength * (2.0f * noise_(0.0f, k) - 1.0f);
        const float noiseSide = f.strength * (2.0f * noise_(k, 0.0f) - 1.0f);
        const float m = f.magnitudeNow * perPoint.magnitude[static_cast<std::size_t>(i)];
        const float g = perPoint.gravity[static_cast<std::size_t>(i)] * f.gravityNow * f.gravity;
        points[static_cast<std::size_t>(i)] =
            f.start + onRope + m * (vertical * f.magnitude.y + noiseUp) * f.up +
            m * (sideways * f.magnitude.x + noiseSide) * f.right + g * glm::vec3(0.0f, 1.0f, 0.0f);
    }
}
