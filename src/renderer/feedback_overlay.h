#pragma once
// Draws the scene's FeedbackLooks over the game's picture (platform/feedback_looks.h says what
// they show): it watches the spear each frame (a flight is the time it spends away from its
// rest on the harpoon; a "Fish"-tagged child is a fish it carries), turns what it sees into
// short-lived marks (a burst and the fish's worth at a hit, a word at a miss) and draws them with
// the pulsing hint. It reads the scene and never changes it.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ref.h"

struct ImDrawList;
struct ImFont;

namespace tc {
class EngineWorld;
class FeedbackLooks;
class GameObject;
class Transform;
}  // namespace tc

namespace tc::renderer {

struct ScreenPlacement;

class FeedbackOverlay {
  public:
    // Notices this frame's hits and misses (call once per drawn frame, after the engine step).
    void Watch(EngineWorld& world);
    void Draw(EngineWorld& world, ImDrawList& list, const ScreenPlacement& screen, ImFont* font);

    enum class MarkKind { Hit, Miss };
    struct Mark {
        MarkKind kind;
        glm::vec3 world{0.0f};
        float born = 0.0f;  // game time
        int worth = -1;     // a hit: the fish's coins, when its LookWorth says (else hitText)
    };
    const std::vector<Mark>& marks() const { return marks_; }
    // The word a mark shows: the fish's worth at a hit ("+$12"), else the looks' own text.
    static std::string WordOf(const FeedbackLooks& looks, const Mark& mark);
    // The fish of the last dive with a catch and when its spear was put away (negative: none).
    int summaryFish() const { return summaryFish_; }
    float summaryAt() const { return summaryAt_; }
    bool anyHit() const { return anyHit_; }

  private:
    Ref<GameObject> spear_;
    glm::vec3 rest_{0.0f};  // the spear's local position on the harpoon
    bool flying_ = false;
    bool hitThisFlight_ = false;
    glm::vec3 farthest_{0.0f};
    float farthestDistance_ = 0.0f;
    std::vector<Ref<GameObject>> carried_;  // fish already marked this flight
    std::vector<Mark> marks_;
    bool anyHit_ = false;
    bool underWater_ = false;  // the spear is shown
    int diveFish_ = 0;
    int summaryFish_ = 0;
    float summaryAt_ = -1.0f;
};

}  // namespace tc::renderer
