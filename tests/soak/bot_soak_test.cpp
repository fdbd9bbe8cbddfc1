// The long run: the bot plays at least 300 dives across at least two locations from a new game,
// then the game starts again on the same data folder and the progress is all there. Along the
// way the scene must not pile up objects or tweens from dive to dive.
//
// Built into its own test program with the CTest label "soak" (the sanitizer build runs it in
// CI). TIDECATCH_SOAK_DIVES=<n> plays more dives by hand.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/bot_fixture.h"
#include "engine/tween/tween_engine.h"
#include "engine/world/engine_world.h"
#include "fish/fish_manager.h"

namespace tc::app::bot::test {
namespace {

constexpr std::int64_t kDefaultDives = 300;
constexpr int kLocations = 2;
// Dives played at most while waiting for the second location after the first 300.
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
    int objects = 0;     // live scene objects other than fish
    int fish = 0;        // live objects tagged "Fish"
    int fishOfDive = 0;  // the fish count the dive is sized for
    int tweens = 0;
};

Census Count(EngineWorld& world, std::int64_t dive) {
    Census c;
    c.dive = dive;
    world.ForEachObject([&](GameObject& obj) {
        (obj.CompareTag("Fish") ? c.fish : c.objects) += 1;
        return true;
    });
    if (auto* fm = world.FindObjectOfType<FishManager>())
        c.fishOfDive = fm->countFish;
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
    return os << p.scene << " money " << p.money << " depth " << p.depth << " capacity "
              << p.capacity << " earning " << p.earning << " location " << p.location << " dives "
              << p.dives;
}

Progress Seen(BotSession& s) {
    const Screen& seen = s.player().lastScreen();
    return Progress{seen.scene,        seen.money,         seen.levelDepth, seen.levelCapacity,
                    seen.levelEarning, seen.levelLocation, seen.diveCount};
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
        std::string error;
        ASSERT_TRUE(session.Open(Options("soak", 3), error, [] {
            ForgetTables();
            Data_LoaderController::Init();
        })) << error;
        int exitCode = 0;
        BotLimits limits;
        limits.dives = dives;
        ASSERT_TRUE(session.Run(limits, error, exitCode)) << error;
        if (session.player().summary().locations.size() < kLocations) {
            limits.dives = kDiveCap;
            limits.location = kLocations;
            ASSERT_TRUE(session.Run(limits, error, exitCode)) << error;
        }
        before = Seen(session);
        summary = session.player().summary();
        session.Quit();
    }
    ASSERT_GE(summary.dives, dives);
    ASSERT_GE(summary.locations.size(), static_cast<std::size_t>(kLocations))
        << "the bot reached only " << summary.locations.size() << " location(s) in "
        << summary.dives << " dives";
    EXPECT_GT(summary.upgradesBought, 0);

    // No pile-up: at the start of every dive the scene holds no more objects than at the start of
    // the first dives, and its fish are those of one dive at most.
    ASSERT_GT(census.size(), kBaselineDives);
    int baseObjects = 0, baseTweens = 0;
    for (std::size_t i = 0; i < kBaselineDives; ++i) {
        baseObjects = std::max(baseObjects, census[i].objects);
        baseTweens = std::max(baseTweens, census[i].tweens - census[i].fish);
    }
    for (const Census& c : census) {
        EXPECT_LE(c.objects, baseObjects) << "objects piled up by dive " << c.dive;
        EXPECT_LE(c.fish, c.fishOfDive) << "fish left over at dive " << c.dive;
        EXPECT_LE(c.tweens - c.fish, baseTweens) << "tweens piled up by dive " << c.dive;
    }

    // The restart: the same folder, no time away. Everything the player had is there.
    const std::string back = Data_LoaderController::GetString("gameTime");
    BotLimits glance;
    glance.seconds = 1.0;
    Progress after;
    Played restarted =
        Play(Options("soak", 4, back), glance, [&](BotSession& s) { after = Seen(s); });
    ASSERT_TRUE(restarted.ok) << restarted.error;
    EXPECT_TRUE(restarted.offline.empty()) << "no time passed, nothing to pay";
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace tc::app::bot::test
