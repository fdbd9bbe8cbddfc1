/*
 * Builds shapes on the CPU as vertex and index lists. GenerateMesh picks a maker by name; the
 * maker fills an empty MeshData through a Builder, which appends in place, so the indices of a new
 * part continue from the vertices already there. Curved surfaces write a block of shared vertices
 * and then call Grid on it, while faceted ones go through FlatTri, which gives each triangle three
 * vertices of its own. Both end in Tri, which settles the winding from the stored normals, so the
 * normals have to be right before triangles are added.
 */
#include "renderer/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/noise.hpp>

namespace tc::renderer {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects triangles; every triangle is wound so that its face normal agrees with the normals
// it is given, which keeps the winding rule of the header whatever order a shape lists corners.
class Builder {
  public:
    explicit Builder(MeshData& out) : out_(out) {}

    // `n` may have any length except zero, which would normalise to NaNs. The returned index is
    // what Tri and Grid take.
    std::uint32_t Vertex(glm::vec3 p, glm::vec3 n, float sway = 0.0f) {
        out_.vertices.push_back({p, glm::normalize(n), sway});
        return static_cast<std::uint32_t>(out_.vertices.size() - 1);
    }
    // Compares the geometric normal with the sum of the three stored ones and swaps two corners if
    // they disagree. Corners (0,0,0), (1,0,0), (0,1,0) have a face normal of +z; with stored
    // normals of -z the dot product is negative and a, c, b is written instead.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = out_.vertices;
        const glm::vec3 face =
            glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        const glm::vec3 normals = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, normals) < 0.0f)
            std::swap(b, c);
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }
    // A flat triangle facing `outward`.
    void FlatTri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, float sa = 0.0f,
                 float sb = 0.0f, float sc = 0.0f) {
        glm::vec3 n = glm::cross(b - a, c - a);
        // A sliver has no dependable normal, and normalising a zero one would give NaNs. It is
        // dropped before any vertex is added, so nothing is left orphaned.
        if (glm::dot(n, n) < 1e-12f)
            return;
        n = glm::normalize(n);
        if (glm::dot(n, outward) < 0.0f)
            n = -n;
        // The three Vertex calls may run in any order: each returns the index of its own corner,
        // so position and sway stay together.
        Tri(Vertex(a, n, sa), Vertex(b, n, sb), Vertex(c, n, sc));
    }
    // A flat quad a-b-c-d (in order around its edge) facing `outward`.
    void FlatQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        // Split along a-c, and each half works out its own normal, so a quad that is not quite
        // planar, such as a hull panel, becomes two facets.
        FlatTri(a, b, c, outward);
        FlatTri(a, c, d, outward);
    }
    // An axis-aligned box, optionally turned about y by `yaw` radians.
    void Box(glm::vec3 center, glm::vec3 size, float yaw = 0.0f) {
        const glm::vec3 h = size * 0.5f;
        const float c = std::cos(yaw), s = std::sin(yaw);
        // Turns a local point about y and then moves it to the centre: with yaw at a quarter turn,
        // local (1, 0, 0) lands at center + (0, 0, -1).
        auto at = [&](float x, float y, float z) {
            return center + glm::vec3(x * c + z * s, y, -x * s + z * c);
        };
        // The same turn without the centre, as a normal is a direction and must not be shifted.
        auto dir = [&](glm::vec3 d) {
            return glm::vec3(d.x * c + d.z * s, d.y, -d.x * s + d.z * c);
        };
        for (int axis = 0; axis < 3; ++axis) {
            for (float sign : {-1.0f, 1.0f}) {
                glm::vec3 n(0.0f);
                n[axis] = sign;
                // The two axes that span the face: for axis 1 they are 2 and 0. The sign tables
                // walk round its edge as FlatQuad needs; seen from outside, the walk runs the
                // other way on the negative side, which the outward normal corrects.
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                glm::vec3 corner[4];
                const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
                for (int i = 0; i < 4; ++i) {
                    glm::vec3 p(0.0f);
                    p[axis] = sign * h[axis];
                    p[u] = su[i] * h[u];
                    p[v] = sv[i] * h[v];
                    corner[i] = at(p.x, p.y, p.z);
                }
                FlatQuad(corner[0], corner[1], corner[2], corner[3], dir(n));
            }
        }
    }
    // A smooth ellipsoid; `sway` gives each vertex its sway weight from its local position.
    void Ellipsoid(glm::vec3 center, glm::vec3 radii, int rings, int sectors,
                   const std::function<float(glm::vec3)>& sway = {}) {
        const std::uint32_t base = static_cast<std::uint32_t>(out_.vertices.size());
        for (int r = 0; r <= rings; ++r) {
            const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
            // One column more than there are sectors: the last repeats the first at theta = 2 pi,
            // because Grid does not wrap round.
            for (int s = 0; s <= sectors; ++s) {
                const float theta =
                    2.0f * kPi * static_cast<float>(s) / static_cast<float>(sectors);
                const glm::vec3 unit(std::sin(phi) * std::cos(theta), std::cos(phi),
                                     std::sin(phi) * std::sin(theta));
                const glm::vec3 p = center + unit * radii;
                // Dividing by the radii gives the true normal of a stretched ball; the plain
                // direction from the centre would be wrong wherever the radii differ. No radius
                // may be zero.
                Vertex(p, unit / radii, sway ? sway(p) : 0.0f);
            }
        }
        Grid(base, rings, sectors);
    }
    // Joins a (rows + 1) x (cols + 1) block of vertices starting at `base` into quads.
    void Grid(std::uint32_t base, int rows, int cols) {
        // Vertices must lie row by row without gaps. With cols = 2 the stride is 3, so the cell at
        // row 1, column 0 has a = base + 3, b = base + 4, c = base + 6 and d = base + 7.
        const auto stride = static_cast<std::uint32_t>(cols + 1);
        for (int r = 0; r < rows; ++r) {
            for (int s = 0; s < cols; ++s) {
                const std::uint32_t a =
                    base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
                const std::uint32_t b = a + 1, c = a + stride, d = c + 1;
                // At a pole a whole row shares one point, so one half of the cell has no area.
                // Cutting along the other diagonal then leaves one good triangle: b-c-d where a
                // and b coincide, a-c-b where c and d do.
                if (Degenerate(a, c, d) || Degenerate(a, d, b)) {
                    if (!Degenerate(a, c, b))
                        Tri(a, c, b);
                    if (!Degenerate(b, c, d))
                        Tri(b, c, d);
                    continue;
                }
                Tri(a, c, d);
                Tri(a, d, b);
            }
        }
    }

  private:
    bool Degenerate(std::uint32_t a, std::uint32_t b, std::uint32_t c) const {
        const auto& v = out_.vertices;
        const glm::vec3 n =
            glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // The squared length of the cross product, so the limit is about 1e-7 on twice the
        // triangle's area.
        return glm::dot(n, n) < 1e-14f;
    }

    // Borrowed: the MeshData has to outlive the Builder.
    MeshData& out_;
};

// Zero or less means the shape's own default. Other values are rounded and held between `least`
// and the maximum: with least = 3, a value of 0.4 rounds to 0 and gives 3.
int Segments(const MeshParams& p, int fallback, int least) {
    if (p.segments <= 0.0f)
        return fallback;
    return std::clamp(static_cast<int>(std::lround(p.segments)), least,
                      static_cast<int>(MeshParams::kMaxSegments));
}

// A small repeatable source of variation from a shape's seed.
class Variation {
  public:
    // The seed is rounded in steps of 1/977, so seeds closer than that can share a sequence. The
    // unsigned arithmetic wraps by design.
    explicit Variation(float seed)
        : state_(static_cast<std::uint32_t>(std::lround(seed * 977.0f)) * 2654435761u + 12345u) {}
    float Next() {  // [0, 1)
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits over 2^24: a float holds each such value exactly, so the result cannot
        // round up to 1.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

  private:
    std::uint32_t state_;
};

MeshData MakeBox() {
    MeshData m;
    Builder(m).Box({0, 0, 0}, {1, 1, 1});
    return m;
}

MeshData MakeSphere(const MeshParams& p) {
    MeshData m;
    const int n = Segments(p, 16, 3);
    Builder(m).Ellipsoid({0, 0, 0}, glm::vec3(0.5f), n, n * 2);
    return m;
}

MeshData MakeCapsule(const MeshParams& p) {
    // Height 1 along y, radius 0.25: two half balls joined by a tube.
    MeshData m;
    Builder b(m);
    const int sectors = Segments(p, 16, 3);
    const int half = 6;
    const float radius = 0.25f, straight = 0.25f;
    const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
    int rows = 0;
    for (int cap = 0; cap < 2; ++cap) {
        for (int r = 0; r <= half; ++r) {
            // The first cap runs from the top pole to the equator and the second from the equator
            // to the bottom pole. Both equator rows have the same radius and normals, at y = 0.25
            // and -0.25, so the Grid row between them forms the tube.
            const float phi =
                (kPi * 0.5f) * static_cast<float>(r) / half + (cap ? kPi * 0.5f : 0.0f);
            const float y = std::cos(phi) * radius + (cap ? -straight : straight);
            for (int s = 0; s <= sectors; ++s) {
                const float theta = 2.0f * kPi * static_cast<float>(s) / sectors;
                const glm::vec3 unit(std::sin(phi) * std::cos(theta), std::cos(phi),
                                     std::sin(phi) * std::sin(theta));
                b.Vertex({unit.x * radius, y, unit.z * radius}, unit);
            }
            ++rows;
        }
    }
    b.Grid(base, rows - 1, sectors);
    return m;
}

MeshData MakePlane() {
    MeshData m;
    m.doubleSided = true;
    Builder(m).FlatQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f},
                        {0, 1, 0});
    return m;
}

MeshData MakeFish(const MeshParams& p) {
    // A body of revolution about z, squeezed sideways, nose at +0.5, tail fin to -0.5.
    MeshData m;
    Builder b(m);
    const int rings = Segments(p, 14, 4);
    const int sectors = 12;
    // Weight along the body: 0 from z = 0.2 forward, 0.5 at z = -0.15, 1 at z = -0.5, so the head
    // stays still while the tail swings.
    auto sway = [](float z) { return std::clamp((0.2f - z) / 0.7f, 0.0f, 1.0f); };
    const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
    const float front = 0.5f, back = -0.32f;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / rings;  // 0 at the nose
        const float z = front + (back - front) * t;
        // Thickest near t = 0.42, at about 0.215. The max matters at the tail, where rounding can
        // make the sine slightly negative and pow would return NaN; the added 0.015 keeps the end
        // rings from shrinking to a point.
        const float radius =
            0.2f * std::pow(std::max(0.0f, std::sin(kPi * std::pow(t, 0.8f))), 0.8f) + 0.015f;
        for (int s = 0; s <= sectors; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / sectors;
            const glm::vec3 unit(std::cos(theta), std::sin(theta), 0.0f);
            const glm::vec3 pos(unit.x * radius * 0.55f, unit.y * radius, z);
            // x is divided by the squeeze factor for the same reason as in Ellipsoid. The z part
            // is a set lean, not the slope of the radius: forward in the front half, backward
            // behind it, and zero at both ends.
            glm::vec3 n(unit.x / 0.55f, unit.y,
                        (t < 0.5f ? 0.6f : -0.3f) * (1.0f - 2.0f * std::abs(t - 0.5f)));
            b.Vertex(pos, n, sway(z));
        }
    }
    b.Grid(base, rings, sectors);
    // Tail fin: a forked blade in the y-z plane, seen from both sides.
    const glm::vec3 root(0, 0, back + 0.02f), top(0, 0.2f, -0.52f), notch(0, 0, -0.42f),
        bottom(0, -0.2f, -0.52f);
    // The fish is not marked doubleSided, so each fin is added twice, once facing each way.
    for (float side : {-1.0f, 1.0f}) {
        b.FlatTri(root, top, notch, {side, 0, 0}, sway(root.z), 1.0f, 1.0f);
        b.FlatTri(root, notch, bottom, {side, 0, 0}, sway(root.z), 1.0f, 1.0f);
        // Dorsal fin.
        b.FlatTri({0, 0.17f, 0.15f}, {0, 0.3f, -0.05f}, {0, 0.15f, -0.12f}, {side, 0, 0},
                  sway(0.15f), sway(-0.05f), sway(-0.12f));
    }
    return m;
}

MeshData MakeRock(const MeshParams& p) {
    // A flat-shaded lump: a ball pushed in and out by noise, a little squat.
    MeshData smooth;
    const int rings = Segments(p, 8, 3);
    Builder(smooth).Ellipsoid({0, 0, 0}, {0.5f, 0.38f, 0.5f}, rings, rings * 2);
    const glm::vec3 offset(p.seed * 7.31f, p.seed * 3.17f, p.seed * 5.03f);
    for (MeshVertex& v : smooth.vertices) {
        // Noise is sampled by direction, not by vertex index, so the repeated vertices at the seam
        // and the poles move together and the lump stays closed. The seed's offset picks another
        // region of the noise; a bumpiness of 0 leaves the plain ellipsoid.
        const glm::vec3 dir = glm::normalize(v.position + glm::vec3(0, 1e-6f, 0));
        const float n = glm::perlin(dir * 1.8f + offset) + 0.5f * glm::perlin(dir * 4.1f + offset);
        v.position *= 1.0f + p.bumpiness * 0.6f * n;
    }
    MeshData m;
    Builder b(m);
    for (std::size_t i = 0; i + 2 < smooth.indices.size(); i += 3) {
        const glm::vec3 a = smooth.vertices[smooth.indices[i]].position;
        const glm::vec3 c1 = smooth.vertices[smooth.indices[i + 1]].position;
        const glm::vec3 c2 = smooth.vertices[smooth.indices[i + 2]].position;
        // The sum of the corners points from the origin through the triangle's middle, which
        // serves as outward for a lump round the origin. The smooth normals are not carried over.
        b.FlatTri(a, c1, c2, a + c1 + c2);
    }
    return m;
}

MeshData MakeWeed(const MeshParams& p) {
    // Blades standing on the origin, one unit tall, leaning a little; the tips sway.
    MeshData m;
    m.doubleSided = true;
    Builder b(m);
    Variation var(p.seed);
    const int blades = Segments(p, 5, 1);
    constexpr int kRows = 5;
    for (int i = 0; i < blades; ++i) {
        const float angle = var.Range(0.0f, 2.0f * kPi);
        // A single blade stands exactly on the origin; more are spread in a ring so that they do
        // not share a foot.
        const float dist = blades == 1 ? 0.0f : var.Range(0.05f, 0.3f);
        const glm::vec3 foot(std::cos(angle) * dist, 0.0f, std::sin(angle) * dist);
        const float height = var.Range(0.6f, 1.0f);
        const float lean = var.Range(-0.15f, 0.15f);
        // Half a turn is enough, as a blade seen from both sides looks the same after the other
        // half.
        const float facing = var.Range(0.0f, kPi);
        const glm::vec3 across(std::cos(facing) * 0.05f, 0.0f, std::sin(facing) * 0.05f);
        const glm::vec3 normal(-std::sin(facing), 0.0f, std::cos(facing));
        const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
        for (int r = 0; r <= kRows; ++r) {
            const float t = static_cast<float>(r) / kRows;
            const glm::vec3 spine = foot + glm::vec3(lean * t * t, height * t, 0.0f);
            const float width = 1.0f - 0.85f * t;
            // Two vertices a row, tapering to 15% of the width at the tip. Lean and sway grow with
            // t * t, so the foot stays planted: at t = 0.4 the weight is 0.16.
            b.Vertex(spine - across * width, normal, t * t);
            b.Vertex(spine + across * width, normal, t * t);
        }
        // Called once per blade with that blade's own base, otherwise neighbouring blades would be
        // joined.
        b.Grid(base, kRows, 1);
    }
    return m;
}

MeshData MakeShip() {
    // A small boat, bow to +z, deck at y = 0: a lofted hull, a cabin and a mast.
    MeshData m;
    Builder b(m);
    struct Station {
        float z, halfWidth, depth;
    };
    // Stern to bow. The number of entries has to match kStations below.
    const Station stations[] = {{-0.5f, 0.26f, 0.16f}, {-0.3f, 0.3f, 0.2f},   {0.0f, 0.3f, 0.22f},
                                {0.25f, 0.24f, 0.2f},  {0.42f, 0.12f, 0.16f}, {0.5f, 0.01f, 0.12f}};
    // Point k of a cross-section, from one deck edge (0) under the keel (2) to the other (4). The
    // 0.04 puts the deck edges at y = 0.04, and the keel at z = 0 at -0.18.
    auto section = [](const Station& s, int k) {
        const glm::vec2 pts[5] = {
            {-1.0f, 0.0f}, {-0.8f, -0.6f}, {0.0f, -1.0f}, {0.8f, -0.6f}, {1.0f, 0.0f}};
        return glm::vec3(pts[k].x * s.halfWidth, pts[k].y * s.depth + 0.04f, s.z);
    };
    constexpr int kStations = 6;
    for (int i = 0; i + 1 < kStations; ++i) {
        for (int k = 0; k < 4; ++k) {
            const glm::vec3 a = section(stations[i], k), b1 = section(stations[i], k + 1);
            const glm::vec3 c = section(stations[i + 1], k + 1), d = section(stations[i + 1], k);
            // Taking z out of the panel's middle leaves the direction away from the long axis,
            // which is outward for the sides and the bottom.
            const glm::vec3 mid = (a + b1 + c + d) * 0.25f;
            b.FlatQuad(a, b1, c, d, mid - glm::vec3(0, 0.0f, mid.z));
        }
    }
    // Deck and transom.
    for (int i = 0; i + 1 < kStations; ++i) {
        b.FlatQuad(section(stations[i], 0), section(stations[i], 4), section(stations[i + 1], 4),
                   section(stations[i + 1], 0), {0, 1, 0});
    }
    for (int k = 0; k < 4; ++k) {
        b.FlatTri(section(stations[0], k), section(stations[0], k + 1),
                  glm::vec3(0, 0.04f - 0.5f * stations[0].depth, -0.5f), {0, 0, -1});
    }
    // The cabin and the mast both start at y = 0.04, on the deck.
    b.Box({0, 0.12f, -0.2f}, {0.32f, 0.16f, 0.26f});
    b.Box({0, 0.22f, -0.2f}, {0.36f, 0.03f, 0.3f});
    b.Box({0, 0.34f, 0.12f}, {0.03f, 0.6f, 0.03f});
    return m;
}

MeshData MakeDiver() {
    // Torso, head, mask and air tank; arms and legs are child objects (capsules) so the
    // animator can pose them.
    MeshData m;
    Builder b(m);
    // The parts overlap rather than being welded: the torso reaches y = 0.31 and the head starts
    // at 0.28, so no gap shows.
    b.Ellipsoid({0, 0.05f, 0}, {0.15f, 0.26f, 0.11f}, 10, 16);
    b.Ellipsoid({0, 0.38f, 0.01f}, glm::vec3(0.1f), 8, 14);
    b.Box({0, 0.39f, 0.09f}, {0.14f, 0.07f, 0.05f});
    b.Ellipsoid({0, 0.08f, -0.17f}, {0.07f, 0.2f, 0.07f}, 8, 12);
    return m;
}

MeshData MakeBridge(const MeshParams& p) {
    // Planks across x, laid along z from -0.5 to 0.5, with two rails on posts.
    MeshData m;
    Builder b(m);
    Variation var(p.seed);
    const int planks = Segments(p, 8, 1);
    // With 8 planks the pitch is 0.125, each plank is 0.1025 long, and the rest is the gap.
    // Centres run from -0.4375 to 0.4375.
    const float pitch = 1.0f / static_cast<float>(planks);
    for (int i = 0; i < planks; ++i) {
        const float z = -0.5f + pitch * (static_cast<float>(i) + 0.5f);
        b.Box({var.Range(-0.02f, 0.02f), var.Range(-0.01f, 0.01f), z}, {0.9f, 0.04f, pitch * 0.82f},
              var.Range(-0.05f, 0.05f));
    }
    for (float x : {-0.44f, 0.44f}) {
        b.Box({x, 0.25f, 0.0f}, {0.04f, 0.04f, 1.0f});
        for (float z : {-0.48f, 0.0f, 0.48f})
            b.Box({x, 0.12f, z}, {0.05f, 0.26f, 0.05f});
    }
    return m;
}

MeshData MakeWater(const MeshParams& p) {
    // A grid over the unit square in x-z; the vertex shader lifts it into waves.
    MeshData m;
    m.doubleSided = true;
    Builder b(m);
    const int n = Segments(p, 24, 1);
    const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
    for (int r = 0; r <= n; ++r) {
        for (int c = 0; c <= n; ++c) {
            // Flat, facing up and with full sway everywhere. The default of 24 cells a side gives
            // 625 vertices.
            b.Vertex({-0.5f + static_cast<float>(c) / n, 0.0f, -0.5f + static_cast<float>(r) / n},
                     {0, 1, 0}, 1.0f);
        }
    }
    b.Grid(base, n, n);
    return m;
}

}  // namespace

MeshData GenerateMesh(std::string_view shape, const MeshParams& params) {
    // Names are matched exactly. A new shape needs a branch here, or it falls through to the box.
    if (shape == "sphere")
        return MakeSphere(params);
    if (shape == "capsule")
        return MakeCapsule(params);
    if (shape == "plane")
        return MakePlane();
    if (shape == "fish")
        return MakeFish(params);
    if (shape == "rock")
        return MakeRock(params);
    if (shape == "weed")
        return MakeWeed(params);
    if (shape == "ship")
        return MakeShip();
    if (shape == "diver")
        return MakeDiver();
    if (shape == "bridge")
        return MakeBridge(params);
    if (shape == "water")
        return MakeWater(params);
    return MakeBox();
}

}  // namespace tc::renderer
