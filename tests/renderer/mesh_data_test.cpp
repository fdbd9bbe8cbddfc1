// Generated shapes: every named shape gives a sound mesh (indices in range, triangles wound the
// way their normals face, about one unit across), the same params give the same mesh, and no
// params can make one unboundedly large.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "renderer/mesh_data.h"

namespace tc::renderer {
namespace {

// Builds meshes through GenerateMesh and checks the returned vertices, indices and flags directly,
// with no window or GL context opened here. Two tests walk the whole list from MeshNames, so a
// newly listed shape is checked without editing them. The others pin down one shape each: the
// rock's seed, where the fish and weed sway, and the water's size limit. Tests share only the
// helpers, not state, so their order does not matter.
struct Bounds {
    // Starts inside out, so the first vertex replaces both corners. With no vertices the extent
    // would stay at -2e9 and fail the lower size limit.
    glm::vec3 min{1e9f}, max{-1e9f};
};

Bounds BoundsOf(const MeshData& m) {
    Bounds b;
    for (const MeshVertex& v : m.vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

MeshParams Busy() {
    MeshParams p;
    p.sway = 0.3f;
    p.bumpiness = 1.0f;
    p.seed = 5.0f;
    p.waves = 0.4f;
    return p;
}

TEST(MeshData, EveryShapeIsSound) {
    for (const MeshParams& params : {MeshParams{}, Busy()}) {
        for (std::string_view shape : MeshRenderer::MeshNames()) {
            SCOPED_TRACE(std::string(shape));
            const MeshData m = GenerateMesh(shape, params);
            ASSERT_FALSE(m.vertices.empty());
            ASSERT_FALSE(m.indices.empty());
            // The loop below reads three indices at a time, so a leftover one or two would run
            // past the end.
            ASSERT_EQ(m.indices.size() % 3, 0u);
            int disagreeing = 0;
            for (std::size_t i = 0; i < m.indices.size(); i += 3) {
                // Must come before the lookups below: a failed ASSERT leaves the test before a bad
                // index is used.
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_LT(m.indices[i + k], m.vertices.size());
                const MeshVertex& a = m.vertices[m.indices[i]];
                const MeshVertex& b = m.vertices[m.indices[i + 1]];
                const MeshVertex& c = m.vertices[m.indices[i + 2]];
                // For a=(0,0,0), b=(1,0,0), c=(0,1,0) the cross product is (0,0,1). Normals along
                // +z then give a dot of 3; swapping b and c gives -3, which is counted. A triangle
                // with no area gives 0 and passes.
                const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
                    ++disagreeing;
            }
            // Counter-clockwise seen from the side the normals face: the renderer culls the rest.
            EXPECT_EQ(disagreeing, 0);
            for (const MeshVertex& v : m.vertices) {
                // A NaN position slips through the winding check, since NaN < 0 is false, so it is
                // caught here.
                ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                            std::isfinite(v.position.z));
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
                EXPECT_GE(v.sway, 0.0f);
                EXPECT_LE(v.sway, 1.0f);
            }
            const Bounds b = BoundsOf(m);
            const glm::vec3 extent = b.max - b.min;
            // Only the longest axis is measured, so flat shapes pass too.
            EXPECT_LE(std::max({extent.x, extent.y, extent.z}), 1.6f) << "about one unit across";
            EXPECT_GE(std::max({extent.x, extent.y, extent.z}), 0.5f);
        }
    }
}

TEST(MeshData, SameParamsSameMeshOtherSeedOtherRock) {
    MeshParams p = Busy();
    const MeshData a = GenerateMesh("rock", p);
    const MeshData b = GenerateMesh("rock", p);
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        EXPECT_EQ(a.vertices[i].position, b.vertices[i].position);
    p.seed = 6.0f;
    const MeshData c = GenerateMesh("rock", p);
    bool differs = false;
    // Stops at the shorter mesh, as the seeds need not give equal vertex counts; one moved vertex
    // is enough.
    for (std::size_t i = 0; i < a.vertices.size() && i < c.vertices.size(); ++i)
        differs = differs || a.vertices[i].position != c.vertices[i].position;
    EXPECT_TRUE(differs);
}

TEST(MeshData, OnlyTheTailAndTipsSway) {
    const MeshData fish = GenerateMesh("fish", Busy());
    for (const MeshVertex& v : fish.vertices) {
        if (v.position.z > 0.25f) {
            EXPECT_EQ(v.sway, 0.0f) << "the head stays on course";
        }
        if (v.position.z < -0.45f) {
            EXPECT_GT(v.sway, 0.9f) << "the tail fin swings fully";
        }
    }
    const MeshData weed = GenerateMesh("weed", Busy());
    for (const MeshVertex& v : weed.vertices) {
        if (v.position.y < 1e-4f) {
            EXPECT_EQ(v.sway, 0.0f) << "the weed's feet stay on the floor";
        }
    }
}

TEST(MeshData, SegmentsAreCapped) {
    MeshParams p;
    p.segments = 1e9f;  // refused at load; a mesh made from code is still bounded
    const std::size_t capped = GenerateMesh("water", p).vertices.size();
    p.segments = MeshParams::kMaxSegments;
    EXPECT_EQ(capped, GenerateMesh("water", p).vertices.size());
    // A grid of n segments a side has n + 1 vertices along each edge: 2 segments make 9 vertices.
    EXPECT_EQ(capped, static_cast<std::size_t>((MeshParams::kMaxSegments + 1) *
                                               (MeshParams::kMaxSegments + 1)));
}

TEST(MeshData, ThinShapesAreSeenFromBothSides) {
    for (std::string_view shape : MeshRenderer::MeshNames()) {
        // Checked both ways: a shape outside these three must not be double-sided, so a new thin
        // shape has to be added here.
        const bool thin = shape == "plane" || shape == "weed" || shape == "water";
        EXPECT_EQ(GenerateMesh(shape, {}).doubleSided, thin) << shape;
    }
}

}  // namespace
}  // namespace tc::renderer
