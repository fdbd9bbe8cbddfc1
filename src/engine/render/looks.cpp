// Implements platform/looks.h: the looks-as-data components, kept and checked, never drawn here.
#include "platform/looks.h"

#include <cmath>

namespace tc {

TC_REGISTER_COMPONENT(MeshRenderer);
TC_REGISTER_COMPONENT(Light);

namespace {

// The size must match the list. A larger number would leave empty names at the end, and
// IsKnownMesh would then accept an empty mesh name.
constexpr std::array<std::string_view, 11> kMeshNames = {
    "box", "sphere", "capsule", "plane", "fish", "rock", "weed", "ship", "diver", "bridge", "water",
};

std::string KnownMeshList() {
    std::string list;
    for (std::string_view name : kMeshNames) {
        if (!list.empty())
            list += ", ";
        list += name;
    }
    return list;
}

bool Finite(const glm::vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace

std::string MeshParams::ValidateContent() const {
    // This has to come before the range tests: NaN compares false both with < 0 and with >
    // kMaxSegments, so it would slip through them.
    for (float v : {segments, sway, swaySpeed, bumpiness, seed, waves}) {
        if (!std::isfinite(v))
            return "mesh params must be finite numbers";
    }
    // The message prints the limit from kMaxSegments, so it follows the constant if that changes.
    if (segments < 0.0f || segments > kMaxSegments) {
        return "segments must be from 0 (the shape's default) to " +
               std::to_string(static_cast<int>(kMaxSegments)) + ", got " + std::to_string(segments);
    }
    if (bumpiness < 0.0f || bumpiness > 1.0f)
        return "bumpiness must be from 0 to 1, got " + std::to_string(bumpiness);
    return {};
}

MeshRenderer::~MeshRenderer() = default;

std::string MeshRenderer::ValidateContent() const {
    // The name is checked first and the shape's params last; only the first problem is returned,
    // and the list of known names is built only on failure.
    if (!IsKnownMesh(mesh))
        return "unknown mesh \"" + mesh + "\" (known meshes: " + KnownMeshList() + ")";
    if (!Finite(color) || !std::isfinite(emission))
        return "color and emission must be finite numbers";
    return params.ValidateContent();
}

// The span looks into the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const std::string_view> MeshRenderer::MeshNames() {
    return kMeshNames;
}

bool MeshRenderer::IsKnownMesh(std::string_view name) {
    for (std::string_view known : kMeshNames) {
        if (known == name)
            return true;
    }
    return false;
}

Light::~Light() = default;

std::string Light::ValidateContent() const {
    if (!Finite(color) || !Finite(ambient) || !std::isfinite(intensity))
        return "light color, intensity and ambient must be finite numbers";
    // Zero passes, so a light can be dimmed fully without being removed.
    if (intensity < 0.0f)
        return "light intensity must not be negative";
    return {};
}

// Taken from the object's forward axis on each call, so turning the object turns the light.
glm::vec3 Light::direction() const {
    return transform().forward();
}

// Searches the world anew on each call; with several lights, the choice is the one
// FindObjectOfType makes.
const Light* Light::ActiveLight(const World& world) {
    return world.FindObjectOfType<Light>();
}

}  // namespace tc
