#pragma once
// Generated shapes as plain vertex data, before they reach the GPU: one function per shape named
// in MeshRenderer::MeshNames(), each about one unit across, built from its params.
//
// Frame: +x right, +y up, +z forward (a fish swims along +z, its tail towards -z). Triangles are
// wound counter-clockwise seen from the front (glm::cross(b - a, c - a) points at the viewer).

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/looks.h"

namespace tc::renderer {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    // How much the vertex follows the shape's sway (0: fixed, 1: the tip).
    float sway = 0.0f;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Seen from both sides (thin shapes: weed blades, planes, the water surface).
    bool doubleSided = false;
};

// Builds the named shape; an unknown name gives a box (content validation reports it first).
MeshData GenerateMesh(std::string_view shape, const MeshParams& params);

}  // namespace tc::renderer
