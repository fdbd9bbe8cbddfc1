// The feedback overlay reads a spear's flights from the scene: a fish it carries is one hit mark
// where the fish is, a flight that brings no fish back is one miss mark where the spear turned,
// a spear resting (or moving only a little on the harpoon) makes no mark, and the first hit ends
// the first-dive hint. The looks never move the objects they watch.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/services/capturing_log.h"
#include "engine/world/engine_world.h"
#include "engine/world/install_engine_systems.h"
#include "platform/feedback_looks.h"
#include "renderer/feedback_overlay.h"
#include "renderer/look_motion_pose.h"

namespace tc::renderer {
namespace {

using Kind = FeedbackOverlay::MarkKind;

// One frame of a flight: where the spear is on the harpoon, and whether it carries a fish.
struct Step {
    float out;  // local units off its rest
    bool fish = false;
};

struct FlightCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Kind> marks;
    bool hintEnded;
};

const FlightCase kFlights[] = {
    {"AtRest", {{0.0f}, {0.0f}}, {}, false},
    {"ANudgeOnTheHarpoon", {{0.0f}, {0.4f}, {0.0f}}, {}, false},
    {"OutAndBackEmpty", {{0.0f}, {5.0f}, {20.0f}, {8.0f}, {0.0f}}, {Kind::Miss}, false},
    {"OutWithAFish",
     {{0.0f}, {10.0f}, {12.0f, true}, {4.0f, true}, {0.0f, true}},
     {Kind::Hit},
     true},
    {"StillFlyingEmpty", {{0.0f}, {10.0f}, {20.0f}}, {}, false},
    {"TwoFlights",
     {{0.0f}, {10.0f}, {0.0f}, {10.0f, true}, {0.0f, true}},
     {Kind::Miss, Kind::Hit},
     true},
};

class FeedbackFlight : public ::testing::TestWithParam<FlightCase> {
  protected:
    void SetUp() override {
        world.UseServices({.log = std::make_shared<CapturingLog>()});
        InstallEngineSystems(world, 1);
        GameObject& harpoon = world.CreateGameObject("Harpoon");
        spear = &world.CreateGameObject("Spear", &harpoon.transform());
        world.CreateGameObject("Looks").AddComponent<FeedbackLooks>().spear =
            Ref<GameObject>(spear);
        world.Tick(1.0f / 60.0f);
    }

    EngineWorld world;
    GameObject* spear = nullptr;
    FeedbackOverlay overlay;
};

TEST_P(FeedbackFlight, MarksWhatTheSpearDid) {
    GameObject* fish = nullptr;
    for (const Step& step : GetParam().steps) {
        spear->transform().localPosition = {0.0f, 0.0f, step.out};
        if (step.fish && !fish) {
            fish = &world.CreateGameObject("Fish", &spear->transform());
            fish->tag = "Fish";
            fish->transform().localPosition = {0.0f, 0.0f, 1.0f};
        }
        world.Tick(1.0f / 60.0f);
        overlay.Watch(world);
    }
    std::vector<Kind> kinds;
    for (const auto& m : overlay.marks())
        kinds.push_back(m.kind);
    EXPECT_EQ(kinds, GetParam().marks);
    EXPECT_EQ(overlay.anyHit(), GetParam().hintEnded);
}

INSTANTIATE_TEST_SUITE_P(Flights, FeedbackFlight, ::testing::ValuesIn(kFlights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FeedbackMarks, AHitIsMarkedWhereTheFishIsAndAMissWhereTheSpearTurned) {
    EngineWorld world;
    world.UseServices({.log = std::make_shared<CapturingLog>()});
    InstallEngineSystems(world, 1);
    GameObject& spear = world.CreateGameObject("Spear");
    world.CreateGameObject("Looks").AddComponent<FeedbackLooks>().spear = Ref<GameObject>(&spear);
    FeedbackOverlay overlay;
    const float path[] = {0.0f, 10.0f, 30.0f, 15.0f, 0.0f};
    for (float z : path) {
        spear.transform().localPosition = {0.0f, 0.0f, z};
        world.Tick(1.0f / 60.0f);
        overlay.Watch(world);
    }
    ASSERT_EQ(overlay.marks().size(), 1u);
    EXPECT_EQ(overlay.marks()[0].world, glm::vec3(0.0f, 0.0f, 30.0f));

    spear.transform().localPosition = {0.0f, 0.0f, 10.0f};
    GameObject& fish = world.CreateGameObject("Fish", &spear.transform());
    fish.tag = "Fish";
    fish.transform().localPosition = {2.0f, 0.0f, 0.0f};
    world.Tick(1.0f / 60.0f);
    overlay.Watch(world);
    ASSERT_EQ(overlay.marks().size(), 2u);
    EXPECT_EQ(overlay.marks()[1].kind, Kind::Hit);
    EXPECT_EQ(overlay.marks()[1].world, glm::vec3(2.0f, 0.0f, 10.0f));
}

TEST(FeedbackMarks, PuttingTheSpearAwayAfterACatchSumsTheDiveUp) {
    EngineWorld world;
    world.UseServices({.log = std::make_shared<CapturingLog>()});
    InstallEngineSystems(world, 1);
    GameObject& spear = world.CreateGameObject("Spear");
    world.CreateGameObject("Looks").AddComponent<FeedbackLooks>().spear = Ref<GameObject>(&spear);
    FeedbackOverlay overlay;
    auto frame = [&] {
        world.Tick(1.0f / 60.0f);
        overlay.Watch(world);
    };
    frame();
    spear.SetActive(false);  // a dive without a catch sums nothing up
    frame();
    EXPECT_LT(overlay.summaryAt(), 0.0f);

    spear.SetActive(true);
    frame();
    for (int shot = 0; shot < 2; ++shot) {
        spear.transform().localPosition = {0.0f, 0.0f, 10.0f};
        GameObject& fish = world.CreateGameObject("Fish", &spear.transform());
        fish.tag = "Fish";
        frame();
        world.Destroy(fish);
        spear.transform().localPosition = {0.0f, 0.0f, 0.0f};
        frame();
    }
    EXPECT_LT(overlay.summaryAt(), 0.0f) << "still under water";
    spear.SetActive(false);
    frame();
    EXPECT_EQ(overlay.summaryFish(), 2);
    EXPECT_GE(overlay.summaryAt(), 0.0f);
}

// A speared fish shows what the game priced it at; a fish the game did not price (no LookWorth,
// or one never filled in) says the looks' own hit word, and a miss keeps its word.
TEST(FeedbackMarks, AHitShowsTheWorthOfTheSpearedFish) {
    struct Case {
        const char* name;
        bool hasWorth;
        int coins;
        const char* word;
    };
    const Case cases[] = {
        {"priced", true, 12, "+$12"},
        {"a diamond of a dear kind", true, 1125000, "+$1125000"},
        {"worth nothing", true, 0, "+$0"},
        {"not filled in", true, -1, "HIT!"},
        {"no LookWorth", false, 0, "HIT!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld world;
        world.UseServices({.log = std::make_shared<CapturingLog>()});
        InstallEngineSystems(world, 1);
        GameObject& spear = world.CreateGameObject("Spear");
        FeedbackLooks& looks = world.CreateGameObject("Looks").AddComponent<FeedbackLooks>();
        looks.spear = Ref<GameObject>(&spear);
        FeedbackOverlay overlay;
        auto frame = [&] {
            world.Tick(1.0f / 60.0f);
            overlay.Watch(world);
        };
        frame();
        spear.transform().localPosition = {0.0f, 0.0f, 10.0f};
        GameObject& fish = world.CreateGameObject("Fish", &spear.transform());
        fish.tag = "Fish";
        if (c.hasWorth)
            fish.AddComponent<LookWorth>().coins = c.coins;
        frame();
        // The fish is sold and gone before the word has faded: the word stays as it was.
        world.Destroy(fish);
        frame();
        ASSERT_EQ(overlay.marks().size(), 1u);
        EXPECT_EQ(FeedbackOverlay::WordOf(looks, overlay.marks()[0]), c.word);
        EXPECT_EQ(FeedbackOverlay::WordOf(looks, {Kind::Miss, {}, 0.0f, 12}), "MISS");
    }
}

TEST(LookMotionPose, MovesOnlyThePictureOfWhatItCarries) {
    EngineWorld world;
    world.UseServices({.log = std::make_shared<CapturingLog>()});
    InstallEngineSystems(world, 1);
    GameObject& ship = world.CreateGameObject("Ship");
    ship.transform().localPosition = {0.0f, 0.0f, -30.0f};
    GameObject& hull = world.CreateGameObject("Hull", &ship.transform());
    GameObject& still = world.CreateGameObject("Island");
    auto& motion = ship.AddComponent<LookMotion>();
    motion.bob = 0.5f;
    motion.speed = 1.0f;

    EXPECT_EQ(renderer::MotionOf(still.transform(), 0.25f), glm::mat4(1.0f));
    // A quarter of a cycle in: the crest, half a unit up, for the ship and what it carries.
    const glm::vec4 lifted = renderer::MotionOf(hull.transform(), 0.25f) * glm::vec4(0, 0, -30, 1);
    EXPECT_NEAR(lifted.y, 0.5f, 1e-4f);
    EXPECT_NEAR(lifted.z, -30.0f, 1e-4f);
    EXPECT_EQ(ship.transform().localPosition, glm::vec3(0.0f, 0.0f, -30.0f));
    EXPECT_FLOAT_EQ(renderer::PulseOf(ship, 0.25f), 1.0f) << "no pulse was asked for";
}

}  // namespace
}  // namespace tc::renderer
