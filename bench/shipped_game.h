#pragma once
// The shipped game as the program runs it headless (the game host over the content folder, the
// save store on a data folder of its own), for the whole-game benchmarks: go to a location, dive
// to working depth, fill the room with more fish.

#include <string>

#include "app/game_host.h"
#include "app/headless_runner.h"
#include "app/simulated_clock.h"
#include "core/data_loader_controller.h"
#include "dive/diver.h"
#include "dive/harpoon_controller.h"
#include "dive/projectile.h"
#include "engine/ui/simulated_input.h"
#include "fish/fish_manager.h"
#include "temp_folder.h"

namespace bench {

// The shipped locations: scene name, index in the location list and the depth level at which
// the shop offers it (their fish tables start there).
struct ShippedLocation {
    const char* name;
    int index;
    int depth;
};
inline constexpr ShippedLocation kShippedLocations[] = {
    {"Lagoon", 0, 0}, {"Reef", 1, 12}, {"Wreck", 2, 30}, {"Trench", 3, 45}};

// What a new process starts with: the save store's tables empty in memory. They live for the
// whole process, so a game that follows another in one process would otherwise carry on from
// the one before (its location, money and upgrades).
inline void ForgetTables() {
    Data_LoaderController::stringsDict = {};
    Data_LoaderController::integersDict = {};
    Data_LoaderController::floatsDict = {};
    Data_LoaderController::doubleDict = {};
}

// The save's location keys for `location`, its fish table's first depth level included; the
// next load of a location scene plays there.
inline void SetLocation(const ShippedLocation& location) {
    Data_LoaderController::SetInt("levelDepth", location.depth);
    Data_LoaderController::SetInt("levelLocation", location.index + 1);
    Data_LoaderController::SetInt("currentLevel", location.index);
}

class ShippedGame {
  public:
    // Sets the game up on a new data folder and launches it, then plays `frames` frames (the
    // first loads the start-up scene, the second the first location). False with `error` set
    // when it cannot.
    bool Open(std::string& error, int frames = 3, std::uint32_t seed = 7) {
        tc::app::AppOptions options;
        options.headless = true;
        options.contentDir = TIDECATCH_CONTENT_DIR;
        options.dataDir = folder_.path() + "/data";
        options.seed = seed;
        options.reset = true;
        if (folder_.path().empty()) {
            error = "no temporary folder";
            return false;
        }
        folder_.UseForGameFolders();
        if (tc::Result set = host_.SetUp(options); !set) {
            error = std::move(set.error);
            return false;
        }
        // The launch hooks run once per process; every further game of this process starts from
        // empty tables, as a new process does, and loads its own save store here, as the hook
        // would (a new store with no record is written from the tables in memory).
        ForgetTables();
        Data_LoaderController::Init();
        host_.Launch();
        Frames(frames);
        return Healthy(error);
    }

    // One frame as the headless runner plays it: the clock moves, the world steps.
    void Frame() {
        host_.clock().Advance(tc::app::kHeadlessFrameTime);
        host_.world().Tick(tc::app::kHeadlessFrameTime);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // The location, with the depth level its fish table starts at.
    bool GoTo(const ShippedLocation& location, std::string& error) {
        SetLocation(location);
        host_.world().LoadScene(location.name);
        Frames(3);
        if (!Healthy(error))
            return false;
        if (host_.world().ActiveSceneName() != location.name) {
            error = std::string("the scene ") + location.name + " did not load";
            return false;
        }
        return true;
    }

    // A press on open water starts the dive; the rig reaches working depth and the first room
    // fills; then a second more, so the frame measured is one in the middle of a dive.
    bool DiveToWorkingDepth(std::string& error) {
        diver_ = host_.world().FindObjectOfType<Diver>();
        fish_ = host_.world().FindObjectOfType<FishManager>();
        if (!diver_ || !fish_) {
            error = "no diver or fish manager in " + std::string(host_.world().ActiveSceneName());
            return false;
        }
        const glm::vec2 screen = host_.input().screenSize();
        host_.input().Tap({screen.x * 0.5f, screen.y * 0.625f});
        for (int i = 0; i < 60 * 10 && !diver_->isUnderWater(); ++i)
            Frame();
        if (!diver_->isUnderWater()) {
            error = "the dive did not reach working depth in 10 s";
            return false;
        }
        Frames(60);
        return Healthy(error);
    }

    // A press at `point` under water fires the spear; frames are played until it is back (or
    // the dive is over). Returns the frames played, the press's frame included.
    int Shoot(glm::vec2 point) {
        auto* harpoon = host_.world().FindObjectOfType<HarpoonController>();
        Projectile* spear = harpoon ? harpoon->projectile.Get() : nullptr;
        if (!spear)
            return 0;
        host_.input().Tap(point);
        int frames = 0;
        bool flew = false;
        for (; frames < 60 * 5 && diver_->isUnderWater(); ++frames) {
            Frame();
            flew = flew || spear->isMove;
            if (flew && !spear->isMove && !harpoon->isLock())
                break;
        }
        return frames + 1;
    }

    // After a dive that ended: back on the ship, then under water again.
    bool DiveAgain(std::string& error) {
        for (int i = 0; i < 60 * 30 && diver_->isJump(); ++i)
            Frame();
        Frames(30);
        return DiveToWorkingDepth(error);
    }

    // More fish of the location's own kinds in the current room, up to `count` in all.
    void FillRoom(std::size_t count) {
        for (std::size_t tries = 0; fish_->fish().size() < count && tries < count * 4; ++tries)
            fish_->SpawnFish(false);
        Frames(2);  // the new fish take their places
    }

    std::size_t FishInRoom() const { return fish_ ? fish_->fish().size() : 0; }
    bool UnderWater() const { return diver_ && diver_->isUnderWater(); }
    std::size_t ObjectCount() const {
        std::size_t n = 0;
        host_world().ForEachObject([&](tc::GameObject&) {
            ++n;
            return true;
        });
        return n;
    }

    tc::app::GameHost& host() { return host_; }
    tc::EngineWorld& world() { return host_.world(); }

  private:
    const tc::EngineWorld& host_world() const {
        return const_cast<tc::app::GameHost&>(host_).world();
    }
    bool Healthy(std::string& error) {
        if (!host_.world().LastSceneError().empty()) {
            error = "broken content: " + host_.world().LastSceneError();
            return false;
        }
        return true;
    }

    TempFolder folder_;  // first: removed after the game is gone
    tc::app::GameHost host_;
    Diver* diver_ = nullptr;
    FishManager* fish_ = nullptr;
};

}  // namespace bench
