#pragma once
// The bot: looks at the screen before every frame and plays as a person would, through taps
// at screen points on the simulated pointer only. In order of precedence it
//   1. confirms the offline-earnings window;
//   2. on the ship, buys what the shop shows as affordable: the next location as soon as the
//      dive is deep enough for it (saving up for it once its price shows), otherwise the
//      cheapest of depth and capacity; earning is left alone, as it pays only while the game
//      is away and the bot never leaves;
//   3. then dives with a tap on open water (a point where no control is);
//   4. under water, with the harpoon ready, taps the nearest fish it can see, aiming ahead of a
//      moving fish by the time the spear needs to get there; with no fish in sight for a while
//      it fires straight ahead, so a dive never stalls;
//   5. otherwise waits: while the diver jumps, sinks or surfaces, between rooms, while the spear
//      is away.
// After every tap it waits for the press and the release to pass and one frame more, so it
// always judges the screen after the game has answered.
//
// It uses no random numbers and no clock of its own: given the same game, it plays the same.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/bot_report.h"
#include "app/bot/fish_tracker.h"
#include "app/bot/screen.h"

namespace tc {
class Camera;
class EngineWorld;
class SimulatedInput;
}  // namespace tc

namespace tc::app::bot {

struct BotEvents {
    // The bot sees a dive under way for the first time (the frame after the jump began).
    std::function<void(std::int64_t dive)> diveStarted;
    std::function<void(const DiveRecord&)> diveEnded;
    std::function<void(const LocationReached&)> locationReached;
    // The offline window was confirmed: the amount it showed, and what the balance rose by.
    std::function<void(float shown, float added, double seconds)> offlineConfirmed;
};

class BotPlayer {
  public:
    // With no fish in sight for this long under water, the bot fires straight ahead.
    static constexpr double kBlindShotAfter = 4.0;
    // Frames to wait after a tap's release before judging the screen again.
    static constexpr int kSettleFrames = 1;

    BotPlayer(EngineWorld& world, SimulatedInput& input, BotEvents events);

    // Looks at the screen and queues at most one tap. Call before every frame.
    void BeforeFrame() {
        Look();
        Move();
    }
    // The two halves, for a caller that stops between them (a run that ends with the dive that
    // has just ended, before the bot starts the next one): what happened since the last look,
    // then at most one tap.
    void Look();
    void Move();

    // With shopping off the bot leaves the shop alone and only dives (a long run that should
    // keep its levels, and so its cost per dive, steady).
    void SetShopping(bool on) { shopping_ = on; }

    const RunSummary& summary() const { return summary_; }
    // What the bot saw last, for reports when it gets stuck.
    const Screen& lastScreen() const { return screen_; }
    std::string Describe() const;
    // Simulated time at which the bot last saw the game move on (a dive, a purchase, a window).
    double lastProgress() const { return lastProgress_; }

  private:
    // What happened since the last look, in steps: the location, the offline window, the
    // purchase tapped last, then the dive (its start, its rooms, shots and catch, its end).
    void Follow(const Screen& s);
    void FollowLocation(const Screen& s);
    void FollowOfflineWindow(const Screen& s);
    void FollowPurchase(const Screen& s);
    void BeginDive(const Screen& s);
    void FollowDive(const Screen& s);
    void EndDive(const Screen& s);
    void Act(const Screen& s);
    bool Shop(const Screen& s);
    bool Dive(const Screen& s);
    bool Aim(const Screen& s);
    std::optional<glm::vec2> AimPoint(const Camera& cam, glm::vec3 spear, glm::vec3 target);
    // Taps `point`; the debug log says why.
    void Tap(glm::vec2 point, const std::string& why);

    EngineWorld& world_;
    SimulatedInput& input_;
    BotEvents events_;
    FishTracker tracker_;
    ScreenReader reader_;
    Screen screen_;
    RunSummary summary_;

    bool shopping_ = true;
    int settle_ = 0;  // frames left to wait after a tap
    std::string scene_;
    double lastProgress_ = 0.0;

    // The purchase tapped last, confirmed when the levels (or the scene) change.
    struct Purchase {
        Track track;
        int levelsBefore;
        std::string scene;
        int framesLeft;
    };
    std::optional<Purchase> purchase_;
    std::vector<std::string> bought_;  // since the last dive started

    std::optional<float> offlineMoneyBefore_;
    float offlineShownAmount_ = 0.0f;

    // The dive under way.
    bool diving_ = false;
    bool locked_ = false;
    bool spearFlying_ = false;
    bool shotHit_ = false;
    double lastSighting_ = 0.0;
    DiveRecord dive_;
    float moneyAtStart_ = 0.0f;
};

}  // namespace tc::app::bot
