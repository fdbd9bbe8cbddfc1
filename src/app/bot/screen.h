#pragma once
// What the bot sees: a snapshot of the screen as a player would read it, taken from the scene's
// reflected and public state before every frame. Nothing here calls a game operation; the bot
// acts on what it sees only through presses at screen points (see bot_player.h).
//
// Interface points are window pixels (origin bottom-left), the same space as the pointer. World
// points are projected through the main camera.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ref.h"

class Diver;
class FishManager;
class HarpoonController;
class MoneyManager;
class UpgradeManager;

namespace tc {
class Camera;
class EngineWorld;
class GameObject;
}  // namespace tc

namespace tc::app::bot {

enum class Track { Location, Depth, Capacity, Earning };
const char* TrackName(Track t);

struct ShopButton {
    Track track = Track::Depth;
    bool shown = false;          // on screen, and a press at `point` reaches it
    bool affordable = false;     // its background says it can be bought now
    bool unlocked = true;        // location only: deep enough (the button shows a price)
    std::optional<float> price;  // the price it shows, when it shows one
    glm::vec2 point{0.0f};       // where to press it
};

// A fish the bot can see: its object (identity only, never dereferenced by the bot's logic),
// its world position and where it is on screen.
struct FishSighting {
    const GameObject* object = nullptr;
    glm::vec3 position{0.0f};
    glm::vec2 screen{0.0f};
    float depth = 0.0f;  // distance in front of the camera
};

struct Screen {
    std::string scene;      // the active scene's name
    bool location = false;  // a location's interface is up (its managers exist)
    double time = 0.0;      // simulated seconds since the start

    // The offline-earnings window.
    bool offlineShown = false;
    std::optional<glm::vec2> offlineConfirm;  // where its confirm button can be pressed
    std::optional<float> offlineAmount;       // the amount it shows

    bool startScreenShown = false;
    std::vector<ShopButton> shop;  // location, depth, capacity, earning
    bool shopWritten = false;      // the shop's texts are up (its prices show)

    // What the money display and the shop texts say.
    float money = 0.0f;
    int levelDepth = 0;
    int levelCapacity = 0;
    int levelEarning = 0;
    int levelLocation = 1;

    // The dive.
    bool diveAvailable = false;  // the scene has a diver and a harpoon
    bool diving = false;         // a dive is in progress (the diver is off the ship)
    bool underWater = false;     // at working depth
    bool harpoonLocked = false;  // between rooms
    bool spearFlying = false;
    bool spearCarrying = false;  // coming back with fish
    glm::vec3 spearPosition{0.0f};
    float spearSpeed = 0.0f;
    float fireDelay = 0.0f;
    glm::vec3 harpoonPosition{0.0f};
    Camera* camera = nullptr;        // the main camera; valid until the next frame
    std::vector<FishSighting> fish;  // fish in front of the camera, inside the screen
    std::int64_t diveCount = 0;      // dives started so far
    int caught = 0;                  // the dive's catch so far
    int caughtGold = 0;
    int caughtDiamond = 0;

    const ShopButton* button(Track t) const;
};

// Takes the snapshots. It remembers which scene components it reads from, and looks them up again
// only when a scene has loaded or one of them has gone, so that looking costs little per frame.
class ScreenReader {
  public:
    ScreenReader();
    ~ScreenReader();
    // `screenSize` is the window in pixels.
    Screen Read(EngineWorld& world, glm::vec2 screenSize);

  private:
    void FindParts(EngineWorld& world);

    int scenesLoaded_ = -1;
    Ref<UpgradeManager> shop_;
    Ref<MoneyManager> money_;
    Ref<Diver> diver_;
    Ref<HarpoonController> harpoon_;
    Ref<FishManager> catches_;
    Ref<Camera> camera_;  // the main camera
};

// True when a press at `point` would reach the 3D world or a plain picture, not a control.
bool IsOpenPoint(EngineWorld& world, glm::vec2 point);
// A point of the screen where a press reaches no control, or nothing when every candidate is
// covered by one. Candidates go from the middle of the screen outwards, in a fixed order.
std::optional<glm::vec2> FindOpenPoint(EngineWorld& world, glm::vec2 screenSize);

}  // namespace tc::app::bot
