#pragma once
// What the picture is made of, as plain data: the content gives each visible object a
// MeshRenderer (a generated shape with its colour) and each location one directional Light.
// The headless engine only keeps and clones these; the desktop renderer builds one mesh per
// distinct (shape, params) and draws every object that uses it in one instanced call.
//
// A MeshRenderer is drawn while it is enabled and its object active, placed, turned and sized by
// its object's transform (a shape is about one unit across at scale 1).

#include <array>
#include <compare>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

// The few numbers a generated shape reads; a shape ignores those it has no use for.
struct MeshParams {
    // Rings, sides, blades or planks, by shape; 0 picks the shape's own default. At most
    // kMaxSegments, so that no file can ask for a mesh of unbounded size.
    float segments = 0.0f;
    // Side-to-side swing of a fish's tail or the weed's tips, in units at the tip; 0 is still.
    float sway = 0.0f;
    // Swings per second.
    float swaySpeed = 1.0f;
    // How far a rock's surface departs from a smooth ball, 0 (smooth) to 1.
    float bumpiness = 0.0f;
    // Picks one of many variations of a rock, a bed of weed or a bridge's planks.
    float seed = 0.0f;
    // Height of the water surface's waves.
    float waves = 0.0f;

    static constexpr float kMaxSegments = 64.0f;

    static void Reflect(Reflector& r) {
        r.Field("segments", &MeshParams::segments);
        r.Field("sway", &MeshParams::sway);
        r.Field("swaySpeed", &MeshParams::swaySpeed);
        r.Field("bumpiness", &MeshParams::bumpiness);
        r.Field("seed", &MeshParams::seed);
        r.Field("waves", &MeshParams::waves);
    }
    // Empty when every number is in range, else the problem.
    std::string ValidateContent() const;

    // Shapes are generated once per distinct set of numbers: every field takes part, in
    // declaration order, so a field added above is never left out of the comparison.
    auto operator<=>(const MeshParams&) const = default;
    bool operator==(const MeshParams&) const = default;
};

class MeshRenderer : public Component {
  public:
    TC_COMPONENT(MeshRenderer)
    ~MeshRenderer() override;

    // The generated shape, one of MeshNames().
    std::string mesh = "box";
    MeshParams params;
    // RGBA; alpha below 1 draws the shape see-through (the water surface).
    glm::vec4 color{1.0f};
    // How much of the colour shows regardless of the light: 0 is lit only, 1 glows fully.
    float emission = 0.0f;

    static void Reflect(Reflector& r) {
        r.Field("mesh", &MeshRenderer::mesh);
        r.Field("params", &MeshRenderer::params);
        r.Field("color", &MeshRenderer::color);
        r.Field("emission", &MeshRenderer::emission);
    }
    // An unknown shape name or a number out of range is a content error at load.
    std::string ValidateContent() const;

    // Every shape the renderer can generate, in a fixed order.
    static std::span<const std::string_view> MeshNames();
    static bool IsKnownMesh(std::string_view name);
};

// The location's sun: light travels along its object's forward axis.
class Light final : public Component {
  public:
    TC_COMPONENT(Light)
    ~Light() override;

    glm::vec4 color{1.0f};  // RGB used; alpha ignored
    float intensity = 1.0f;
    // Light that reaches every surface from all sides (RGB), so faces turned away are not black.
    glm::vec4 ambient{0.25f, 0.25f, 0.3f, 1.0f};

    static void Reflect(Reflector& r) {
        r.Field("color", &Light::color);
        r.Field("intensity", &Light::intensity);
        r.Field("ambient", &Light::ambient);
    }
    std::string ValidateContent() const;

    // The world direction the light travels in (the object's forward axis).
    glm::vec3 direction() const;

    // The light the picture uses: the first active, enabled Light in load order; null if none.
    static const Light* ActiveLight(const World& world);
};

}  // namespace tc
