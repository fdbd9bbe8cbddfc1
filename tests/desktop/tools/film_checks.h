#pragma once
// What the film of a dive checks on every frame it samples, kept apart from the frame loop that
// plays the dive:
//   - the box the camera must stay in: the location's ship and rooms and the designer's camera
//     spots, taken from the scene itself;
//   - the solid volumes it must stay out of: every collider of the scene;
//   - that the picture shows something: enough of it lies on an edge (a frame of one flat
//     colour, the sky or the inside of a rock, has almost none, vignette or not);
//   - that nothing sits in front of the lens: no shape near the camera covers a large share of
//     the picture.
// And the contact sheet: a dive's sampled frames as one picture, in a grid.

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tc {
class EngineWorld;
class GameObject;
struct CameraView;
}  // namespace tc

namespace tc::film {

struct Box {
    glm::vec3 min{std::numeric_limits<float>::infinity()};
    glm::vec3 max{-std::numeric_limits<float>::infinity()};

    bool empty() const { return min.x > max.x; }
    void Add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Box& b) {
        if (!b.empty()) {
            Add(b.min);
            Add(b.max);
        }
    }
    Box Grown(float by) const { return empty() ? *this : Box{min - by, max + by}; }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    std::string Text() const;
};

// The world box of every shape drawn under `root` (its inactive parts too).
Box ShapeBounds(const GameObject& root);

// Where the camera may be during a dive: the ship with the diver on it, the rooms laid out for
// the dive, and every spot the designer placed a virtual camera or a camera path at, grown by
// `margin`. Call it once the dive's rooms are built.
Box LocationBox(const EngineWorld& world, float margin);

// The designer's camera spots (virtual cameras and the points of their paths), for LocationBox;
// taken on the ship before a dive, where every camera still stands where the scene put it.
Box CameraSpots(const EngineWorld& world);

// The object of the first collider whose volume a ball of `radius` around `point` reaches.
const GameObject* ColliderAt(const EngineWorld& world, const glm::vec3& point, float radius);

// How much of an RGBA picture of `size` pixels lies on an edge: the share of its pixels whose
// colour differs by more than kEdgeStep (in any channel, 0..255) from the pixel two to its right
// or two below. One flat colour gives 0, and so does a smooth shading over it (a vignette over
// an empty sky), however much it darkens the corners; every outline and texture adds to it.
inline constexpr int kEdgeStep = 2;
float EdgeShare(std::span<const unsigned char> rgba, glm::ivec2 size);

// The shape nearest the camera among those lying wholly in front of it, within `near` units,
// whose outline covers more than `share` of the picture; nothing when none does (the floor or
// the sea reach the lens too, but they are the scene, not something held in front of it). `share`
// is the covered part of the picture's area, measured by the screen rectangle of the shape's box,
// clipped to the picture.
struct Cover {
    const GameObject* object = nullptr;
    float share = 0.0f;
};
std::optional<Cover> ShapeInFrontOfLens(const EngineWorld& world, const CameraView& view,
                                        float near, float share);

// A dive's frames at a fraction of their size, laid out in rows; Write picks at most
// `maxFrames` of them, evenly spread, so a long dive still fits one picture.
class ContactSheet {
  public:
    explicit ContactSheet(int shrink) : shrink_(shrink) {}
    // `rgba` holds `size` pixels, rows bottom-up as GL reads them.
    void Add(std::span<const unsigned char> rgba, glm::ivec2 size);
    bool empty() const { return frames_.empty(); }
    bool Write(const std::string& path, int columns, int maxFrames, std::string& error) const;

  private:
    int shrink_;
    glm::ivec2 size_{0};
    std::vector<std::vector<unsigned char>> frames_;  // RGB, rows top-down
};

}  // namespace tc::film
