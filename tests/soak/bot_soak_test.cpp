// The long run: the bot plays at least 300 dives across at least two locations from a new game,
// then the game starts again on the same data folder and the progress is all there. Along the
// way the scene must not pile up objects or tweens from dive to dive.
//
// Built into its own test program with the CTest label "soak" (the sanitizer build runs it in
// CI). TIDECATCH_SOAK_DIVES=<n> plays more dives by hand.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <iomanip>
#include <map>
#include <string>
#include <vector>

#include "app/bot_fixture.h"
#include "app/headless_runner.h"
#include "app/simulated_clock.h"
#include "core/value_text.h"
#include "dive/diver.h"
#include "engine/tween/tween_engine.h"
#include "engine/world/engine_world.h"
#include "fish/fish_manager.h"
#include "fish/level_spawner.h"
#include "progression/money_manager.h"
#include "progression/upgrade_manager.h"
#include "ui/ui_manager.h"

namespace tc::app::bot::test {
namespace {

constexpr std::int64_t kDefaultDives = 300;
constexpr int kLocations = 2;
// Dives played at most while waiting for the second location.
constexpr std::int64_t kDiveCap = 3000;
// Dives at the start whose counts set the bounds for all later ones.
constexpr std::size_t kBaselineDives = 10;

std::int64_t SoakDives() {
    if (const char* n = ::getenv("TIDECATCH_SOAK_DIVES"); n && *n)
        return std::max<std::int64_t>(kDefaultDives, std::atoll(n));
    return kDefaultDives;
}

// What the scene holds at the start of one dive.
struct Census {
    std::int64_t dive = 0;
    std::string scene;
    int objects = 0;     // live scene objects other than fish, the room chain and short-lived ones
    int rooms = 0;       // rooms and bridges of the chain (drawn from templates of several sizes)
    int fish = 0;        // live objects tagged "Fish"
    int fishOfDive = 0;  // the fish count the dive is sized for
    int tweens = 0;
};

Census Count(EngineWorld& world, std::int64_t dive) {
    Census c;
    c.dive = dive;
    c.scene = std::string(world.ActiveSceneName());
    // A fish's parts (its model, its effects) count with the fish, and the parts of a room with
    // the room: rooms are drawn from templates of different sizes. Effects that go by themselves
    // after a few seconds (a catch's burst) are left out.
    const Transform* chain =
        LevelSpawner::Instance ? LevelSpawner::Instance->parentBlock.Get() : nullptr;
    auto under = [&](GameObject& obj) {
        for (Transform* t = &obj.transform(); t; t = t->parent()) {
            if (t->gameObject().CompareTag("Fish"))
                return 'f';
            if (t->parent() && t->parent() == chain)
                return 'r';
        }
        return 'o';
    };
    world.ForEachObject([&](GameObject& obj) {
        if (obj.CompareTag("Fish"))
            ++c.fish;
        else if (obj.transform().parent() && obj.transform().parent() == chain)
            ++c.rooms;
        else if (under(obj) == 'o' && !world.IsDestroyScheduled(obj))
            ++c.objects;
        return true;
    });
    if (auto* fm = world.FindObjectOfType<FishManager>())
        c.fishOfDive = fm->countFish();
    if (auto* tweens = dynamic_cast<TweenEngine*>(&world.tweens()))
        c.tweens = tweens->ActiveCount();
    return c;
}

// The progress a restart must keep.
struct Progress {
    std::string scene;
    float money = 0.0f;
    int depth = 0, capacity = 0, earning = 0, location = 0;
    std::int64_t dives = 0;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Progress& p) {
    return os << p.scene << " money " << std::setprecision(10) << p.money << " depth " << p.depth
              << " capacity " << p.capacity << " earning " << p.earning << " location "
              << p.location << " dives " << p.dives;
}

// Read straight from the game, as it stands now.
Progress Saved(BotSession& s) {
    Progress p;
    EngineWorld& w = s.world();
    p.scene = std::string(w.ActiveSceneName());
    if (auto* money = w.FindObjectOfType<MoneyManager>())
        p.money = money->money;
    if (auto* shop = w.FindObjectOfType<UpgradeManager>()) {
        p.depth = shop->levelDepth;
        p.capacity = shop->levelCapacity;
        p.earning = shop->levelEarning;
        p.location = shop->levelLocation;
    }
    if (auto* diver = w.FindObjectOfType<Diver>())
        p.dives = diver->level_number();
    return p;
}

class BotSoak : public BotFixture {};

TEST_F(BotSoak, ThreeHundredDivesAcrossTwoLocationsThenARestartKeepsTheProgress) {
    const std::int64_t dives = SoakDives();
    std::vector<Census> census;
    Progress before;
    RunSummary summary;
    {
        Played played;
        BotEvents events = Recorder(played);
        BotSession* live = nullptr;
        events.diveStarted = [&](std::int64_t dive) {
            census.push_back(Count(live->world(), dive));
        };
        BotSession session(events);
        live = &session;
        const Result opened = session.Open(Options("soak", 3), [] {
            ForgetTables();
            Data_LoaderController::Init();
        });
        ASSERT_TRUE(opened) << opened.error;
        // Up to the second location the bot plays and shops as always; from there on it keeps
        // its levels, so every further dive costs the same (CI runs this under the sanitizers).
        BotLimits limits;
        limits.dives = kDiveCap;
        limits.location = kLocations;
        ASSERT_EQ(session.Run(limits).error, "");
        session.player().SetShopping(false);
        BotLimits rest;
        rest.dives = dives;
        ASSERT_EQ(session.Run(rest).error, "");
        before = Saved(session);
        // The record keeps floats to 7 significant digits: a balance in the millions comes back
        // as the record wrote it.
        before.money = ParseFloatText(FloatToText(before.money)).value_or(-1.0f);
        summary = session.player().summary();
        session.Quit();
    }
    ASSERT_GE(summary.dives, dives);
    ASSERT_GE(summary.locations.size(), static_cast<std::size_t>(kLocations))
        << "the bot reached only " << summary.locations.size() << " location(s) in "
        << summary.dives << " dives";
    EXPECT_GT(summary.upgradesBought, 0);

    // No pile-up: at the start of every dive the scene holds no more objects, rooms and tweens
    // than at the start of the first dives in the same location, and its fish are those of one
    // dive at most. (Locations differ in their scenery, so each is its own baseline.)
    struct Baseline {
        std::size_t dives = 0;
        int objects = 0, rooms = 0, tweens = 0;
    };
    std::map<std::string, Baseline> baselines;
    std::size_t judged = 0;
    for (const Census& c : census) {
        EXPECT_LE(c.fish, c.fishOfDive) << "fish left over at dive " << c.dive;
        Baseline& b = baselines[c.scene];
        if (b.dives++ < kBaselineDives) {
            b.objects = std::max(b.objects, c.objects);
            b.rooms = std::max(b.rooms, c.rooms);
            b.tweens = std::max(b.tweens, c.tweens);
            continue;
        }
        ++judged;
        EXPECT_LE(c.objects, b.objects)
            << "objects piled up by dive " << c.dive << " in " << c.scene;
        EXPECT_LE(c.rooms, b.rooms) << "rooms piled up by dive " << c.dive << " in " << c.scene;
        EXPECT_LE(c.tweens, b.tweens) << "tweens piled up by dive " << c.dive << " in " << c.scene;
    }
    EXPECT_GE(judged, static_cast<std::size_t>(dives) / 2) << "too few dives to judge growth by";

    // The restart: the same folder, no time away. The game comes up (the start-up scene, then the
    // location and its first frame) with the bot's hands off, and everything the player had is
    // there.
    const std::string back = Data_LoaderController::GetString("gameTime");
    BotLimits loadOnly;
    loadOnly.frames = 0;
    Progress after;
    bool offlineShown = true;
    Played restarted = Play(Options("soak", 4, back), loadOnly, [&](BotSession& s) {
        for (int i = 0; i < 3; ++i) {
            s.host().clock().Advance(kHeadlessFrameTime);
            s.world().Tick(kHeadlessFrameTime);
        }
        after = Saved(s);
        offlineShown = UIManager::Instance && UIManager::Instance->offineEarning &&
                       UIManager::Instance->offineEarning->activeSelf();
    });
    ASSERT_TRUE(restarted.ok) << restarted.error;
    EXPECT_FALSE(offlineShown) << "no time passed, nothing to pay";
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace tc::app::bot::test
