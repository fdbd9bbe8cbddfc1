/*
 * Turns scene objects and rendered frames into the boxes, hits, shares and picture sheet that a
 * film of a dive is judged by. The scene side rests on one path: a generated mesh gives a cached
 * local box, its eight corners go through the object's matrix, and those world corners feed both
 * the location bounds and the test for shapes before the lens. The picture side works on raw RGBA
 * pixels, either measuring edges at once or keeping shrunken copies for a sheet. Frames have to be
 * added to the sheet before it is written, and the first one kept fixes the size of the rest.
 */
#include "film_checks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <stb/stb_image_write.h>

#include "dive/diver.h"
#include "engine/physics/collision_shapes.h"
#include "engine/physics/overlap_tests.h"
#include "engine/world/engine_world.h"
#include "fish/platform_controller.h"
#include "platform/camera.h"
#include "platform/dolly_path.h"
#include "platform/looks.h"
#include "platform/physics.h"
#include "platform/virtual_camera.h"
#include "renderer/mesh_data.h"

namespace tc::film {
namespace {

// The box a generated shape fills at scale 1, worked out once per shape and numbers.
Box LocalShapeBox(const MeshRenderer& r) {
    static std::map<std::pair<std::string, std::vector<float>>, Box> known;
    const MeshParams& p = r.params;
    // The key has to hold each parameter that changes the vertices. With one left out, two
    // different shapes would share the box of whichever was asked for first.
    const auto key = std::make_pair(
        r.mesh, std::vector<float>{p.segments, p.sway, p.swaySpeed, p.bumpiness, p.seed, p.waves});
    auto found = known.find(key);
    if (found != known.end())
        return found->second;
    Box box;
    for (const renderer::MeshVertex& v : renderer::GenerateMesh(r.mesh, p).vertices)
        box.Add(v.position);
    return known.emplace(key, box).first->second;
}

// The corners of a shape's box in the world.
std::array<glm::vec3, 8> WorldCorners(const MeshRenderer& r) {
    // All eight corners are needed: after a rotation, the transformed min and max alone no longer
    // bound the shape.
    const Box local = LocalShapeBox(r);
    const glm::mat4 m = r.transform().localToWorldMatrix();
    std::array<glm::vec3, 8> corners;
    // The bits of i choose the side on each axis: i = 5 (binary 101) takes max x, min y and max z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                          (i & 4) ? local.max.z : local.min.z);
        corners[static_cast<std::size_t>(i)] = glm::vec3(m * glm::vec4(c, 1.0f));
    }
    return corners;
}

// Walks the subtree depth first and adds world corners, not vertices, so a rotated shape's box can
// come out larger than its mesh but not smaller.
void AddShapesUnder(const Transform& t, Box& box) {
    for (const auto& c : t.gameObject().components())
        if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get()); r && r->IsAlive())
            for (const glm::vec3& corner : WorldCorners(*r))
                box.Add(corner);
    for (const Transform* child : t.children())
        AddShapesUnder(*child, box);
}

// A fish or a part of one: the catch is carried back to the lens on the spear and flies into
// the counter on purpose.
bool IsCatch(const GameObject& object) {
    // Starts at the object itself and climbs to the root, so an untagged fin below a tagged fish
    // counts too.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().CompareTag("Fish"))
            return true;
    return false;
}

}  // namespace

std::string Box::Text() const {
    char text[160];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)..(%.1f, %.1f, %.1f)", min.x, min.y, min.z,
                  max.x, max.y, max.z);
    return text;
}

Box ShapeBounds(const GameObject& root) {
    Box box;
    AddShapesUnder(root.transform(), box);
    return box;
}

Box CameraSpots(const EngineWorld& world) {
    Box box;
    world.ForEachObjectOfType<VirtualCamera>(true, [&](VirtualCamera& v) {
        box.Add(v.transform().position());
        return true;
    });
    world.ForEachObjectOfType<DollyPath>(true, [&](DollyPath& path) {
        // Waypoints are stored relative to the path's own transform, so each is brought into world
        // space first.
        for (const glm::vec3& p : path.waypoints)
            box.Add(path.transform().TransformPoint(p));
        return true;
    });
    return box;
}

// A missing diver or room controller simply adds nothing. With neither, the box stays empty, Grown
// leaves it so, and Contains is then false for every point.
Box LocationBox(const EngineWorld& world, float margin) {
    Box box;
    if (const Diver* diver = world.FindObjectOfType<Diver>(true))
        box.Add(ShapeBounds(diver->gameObject()));
    if (const PlatformController* rooms = world.FindObjectOfType<PlatformController>(true))
        box.Add(ShapeBounds(rooms->gameObject()));
    return box.Grown(margin);
}

const GameObject* ColliderAt(const EngineWorld& world, const glm::vec3& point, float radius) {
    const collision::Sphere ball{point, radius};
    const GameObject* found = nullptr;
    // Returning false ends the walk at the first hit, so with several overlapping colliders the
    // visiting order decides which is returned, not the distance.
    world.ForEachObjectOfType<Collider>(false, [&](Collider& c) {
        if (collision::Overlap(collision::Shape(ball), collision::WorldShape(c))) {
            found = &c.gameObject();
            return false;
        }
        return true;
    });
    return found;
}

float EdgeShare(std::span<const unsigned char> rgba, glm::ivec2 size) {
    constexpr int kStep = 2;
    // Each side needs at least three pixels, or no pixel would have both neighbours and the final
    // division would be by zero. A buffer too short for the size also gives 0.
    if (size.x <= kStep || size.y <= kStep ||
        rgba.size() < static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4)
        return 0.0f;
    auto at = [&](int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) +
                      static_cast<std::size_t>(x)) *
                     4];
    };
    auto differ = [](const unsigned char* a, const unsigned char* b) {
        // Alpha is left out. A channel difference of 2 is still smooth, 3 is an edge.
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(a[k]) - int(b[k])) > kEdgeStep)
                return true;
        return false;
    };
    std::size_t edges = 0, n = 0;
    // The last two columns and rows have no neighbour to compare with and are not counted: a
    // 640x480 picture tests 638 x 478 pixels.
    for (int y = 0; y + kStep < size.y; ++y)
        for (int x = 0; x + kStep < size.x; ++x) {
            const unsigned char* here = at(x, y);
            // A pixel counts once even when both neighbours differ, which keeps the share within
            // 0..1.
            edges += differ(here, at(x + kStep, y)) || differ(here, at(x, y + kStep)) ? 1 : 0;
            ++n;
        }
    return static_cast<float>(edges) / static_cast<float>(n);
}

std::optional<Cover> ShapeInFrontOfLens(const EngineWorld& world, const CameraView& view,
                                        float near, float share) {
    std::optional<Cover> nearest;
    float nearestDepth = 0.0f;
    const glm::vec2 size = view.screenSize;
    world.ForEachObjectOfType<MeshRenderer>(false, [&](MeshRenderer& r) {
        if (IsCatch(r.gameObject()))
            return true;
        glm::vec2 lo(std::numeric_limits<float>::infinity());
        glm::vec2 hi(-std::numeric_limits<float>::infinity());
        float depth = std::numeric_limits<float>::infinity();
        float farthest = -std::numeric_limits<float>::infinity();
        // Gathers the screen rectangle and the depth range together. The rectangle means nothing
        // if a corner lies behind the lens, so the depth test below must come before it is used.
        for (const glm::vec3& corner : WorldCorners(r)) {
            const glm::vec3 s = view.WorldToScreenPoint(corner);
            depth = std::min(depth, s.z);
            farthest = std::max(farthest, s.z);
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
        // Only a shape wholly in front of the lens and wholly near it is held before it; one
        // the camera stands beside or inside (the deck under it, the sea) is the scene.
        if (depth <= 0.0f || farthest > near)
            return true;
        // Clipping collapses a rectangle wholly off the picture to zero area. In an 800x600
        // picture, x -100..300 and y 150..450 become 300 x 300 pixels, a share of 0.1875.
        lo = glm::clamp(lo, glm::vec2(0.0f), size);
        hi = glm::clamp(hi, glm::vec2(0.0f), size);
        const float covered = (hi.x - lo.x) * (hi.y - lo.y) / (size.x * size.y);
        // Size only qualifies a shape; among those that qualify the smaller depth wins, and a tie
        // keeps the one found first.
        if (covered > share && (!nearest || depth < nearestDepth)) {
            nearest = Cover{&r.gameObject(), covered};
            nearestDepth = depth;
        }
        return true;
    });
    return nearest;
}

void ContactSheet::Add(std::span<const unsigned char> rgba, glm::ivec2 size) {
    // Whole division drops leftover pixels: 1283 wide at a shrink of 4 gives 320, and the last 3
    // columns are not read. The shrink must be at least 1.
    const glm::ivec2 small = size / shrink_;
    // A frame that shrinks to nothing, or to another size than those already kept, is skipped
    // silently, since the grid has cells of one size.
    if (small.x <= 0 || small.y <= 0 || (!frames_.empty() && small != size_))
        return;
    size_ = small;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(small.x * small.y) * 3);
    // Each output pixel is the mean of a square block, flipped vertically. With 8 source rows and
    // a shrink of 4, output row 0 averages source rows 7 to 4.
    for (int y = 0; y < small.y; ++y)
        for (int x = 0; x < small.x; ++x)
            for (int k = 0; k < 3; ++k) {
                unsigned sum = 0;
                for (int dy = 0; dy < shrink_; ++dy)
                    for (int dx = 0; dx < shrink_; ++dx) {
                        // GL rows run bottom-up.
                        const int sy = size.y - 1 - (y * shrink_ + dy);
                        const int sx = x * shrink_ + dx;
                        sum += rgba[(static_cast<std::size_t>(sy) * size.x + sx) * 4 + k];
                    }
                rgb[(static_cast<std::size_t>(y) * small.x + x) * 3 + k] =
                    static_cast<unsigned char>(sum / static_cast<unsigned>(shrink_ * shrink_));
            }
    frames_.push_back(std::move(rgb));
}

bool ContactSheet::Write(const std::string& path, int columns, int maxFrames,
                         std::string& error) const {
    if (frames_.empty()) {
        error = "no frames for the contact sheet " + path;
        return false;
    }
    const int count = std::min<int>(maxFrames, static_cast<int>(frames_.size()));
    // Rounds up so a part-filled last row gets its space: 10 frames in 4 columns need 3 rows. The
    // column count must be at least 1.
    const int rows = (count + columns - 1) / columns;
    constexpr int kGap = 2;
    // One gap more than there are cells leaves a border on both outer sides: 4 columns of 320 make
    // 1290 pixels.
    const int width = columns * size_.x + (columns + 1) * kGap;
    const int height = rows * size_.y + (rows + 1) * kGap;
    // The grey fill stays visible in the gaps and in unused cells of the last row.
    std::vector<unsigned char> sheet(static_cast<std::size_t>(width * height) * 3, 24);
    // With 100 frames and a count of 4, the picks are 0, 33, 66 and 99. As count never exceeds the
    // stored frames, none is picked twice.
    for (int i = 0; i < count; ++i) {
        // Evenly spread over the dive, the first and the last frame included.
        const std::size_t pick =
            count == 1 ? 0
                       : static_cast<std::size_t>(std::lround(
                             static_cast<double>(i) * static_cast<double>(frames_.size() - 1) /
                             static_cast<double>(count - 1)));
        const std::vector<unsigned char>& frame = frames_[pick];
        const int ox = kGap + (i % columns) * (size_.x + kGap);
        const int oy = kGap + (i / columns) * (size_.y + kGap);
        // Copies row by row because a sheet row is longer than a frame row.
        for (int y = 0; y < size_.y; ++y)
            std::memcpy(&sheet[(static_cast<std::size_t>(oy + y) * width + ox) * 3],
                        &frame[static_cast<std::size_t>(y) * size_.x * 3],
                        static_cast<std::size_t>(size_.x) * 3);
    }
    // Cleared first so that a failure here does not report the reason of some earlier one; if it
    // stays 0, the message gives no reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 3, sheet.data(), width * 3)) {
        error = "cannot write the contact sheet " + path +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace tc::film
