// What the four shipped locations must hold for the game to play as designed: each table starts at
// the depth level at which the shop unlocks its location and serves the depths played there, all
// entries weigh the same (so the kind draw never comes up empty), coin values rise from location
// to location, the rare variants stand out by colour and size, every room stops every aiming ray
// with its back wall, and the four locations differ in look, table and rooms.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/shipped_world.h"
#include "dive/diver.h"
#include "fish/area.h"
#include "fish/fish_controller.h"
#include "fish/fish_so.h"
#include "fish/level_setting.h"
#include "fish/level_spawner.h"
#include "fish/rotation_fish.h"
#include "fish/setting_level_so.h"
#include "platform/looks.h"
#include "platform/physics.h"
#include "platform/post_process.h"

namespace {

const char* const kLocations[] = {"Lagoon", "Reef", "Wreck", "Trench"};

// The depth level the shop asks for before it sells location `next` (2, 3 or 4).
int UnlockDepth(int next) {
    const int from = next - 1;
    return (from == 1 ? 12 : 15) * from;
}

// Depth levels beyond the next unlock that a player may still buy in a location before moving on.
constexpr int kDepthsPlayedPastUnlock = 15;

struct Seen {
    std::shared_ptr<const SettingLevelSO> table;
    std::vector<std::shared_ptr<const FishSO>> kinds;
    std::vector<std::string> rooms, bridges;
    glm::vec4 light{0.0f};
    glm::vec4 underwaterFog{0.0f};
};

class LocationContent : public ShippedContentTest {
  protected:
    Seen Load(const char* location) {
        world.LoadScene(location);
        Frames(1);
        EXPECT_EQ(world.LastSceneError(), "");
        Seen s;
        auto* setting = world.FindObjectOfType<LevelSetting>();
        auto* spawner = world.FindObjectOfType<LevelSpawner>();
        auto* light = world.FindObjectOfType<tc::Light>();
        auto* diver = world.FindObjectOfType<Diver>();
        EXPECT_TRUE(setting && spawner && light && diver);
        if (!setting || !spawner || !light || !diver)
            return s;
        s.table = setting->settingLevelSO;
        s.kinds = setting->fishSO;
        for (auto& r : spawner->patternRoom)
            s.rooms.push_back(r ? r->name : "");
        for (auto& b : spawner->patternBridge)
            s.bridges.push_back(b ? b->name : "");
        s.light = light->color;
        if (diver->moodProfileDown)
            s.underwaterFog = diver->moodProfileDown->fogColor;
        return s;
    }
};

float Weight(const LevelFish& entry) {
    float w = 0.0f;
    for (const FishChance& c : entry.fishChances)
        w += c.chance;
    return w;
}

TEST_F(LocationContent, TablesStartAtTheUnlockDepthAndServeTheDepthsPlayed) {
    Data_LoaderController::Init();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kLocations[i]);
        const Seen s = Load(kLocations[i]);
        ASSERT_TRUE(s.table);
        const SettingLevelSO& t = *s.table;
        EXPECT_EQ(t.minusLvl, i == 0 ? 0 : UnlockDepth(i + 1));
        const int lastServed = t.minusLvl + static_cast<int>(t.levelFish.size()) - 1;
        const int playedUpTo = (i < 3 ? UnlockDepth(i + 2) : t.minusLvl) + kDepthsPlayedPastUnlock;
        EXPECT_GE(lastServed, playedUpTo)
            << "deeper levels would draw from the last entry and place fish outside the rooms";
        ASSERT_FALSE(t.levelFish.empty());
        for (std::size_t e = 0; e < t.levelFish.size(); ++e)
            EXPECT_FLOAT_EQ(Weight(t.levelFish[e]), Weight(t.levelFish[0]))
                << "entry " << e << ": the draw takes its bound from another entry";
        // Richer kinds become likelier with depth.
        const auto& first = t.levelFish.front().fishChances;
        const auto& last = t.levelFish.back().fishChances;
        ASSERT_GE(first.size(), 4u);
        EXPECT_GT(last.back().chance, first.back().chance);
        EXPECT_LT(last.front().chance, first.front().chance);
    }
}

TEST_F(LocationContent, CoinsRiseFromLocationToLocation) {
    Data_LoaderController::Init();
    int previousMost = 0;
    for (const char* location : kLocations) {
        SCOPED_TRACE(location);
        const Seen s = Load(location);
        ASSERT_GE(s.kinds.size(), 4u);
        int least = INT32_MAX, most = 0;
        for (auto& k : s.kinds) {
            least = std::min(least, k->earned);
            most = std::max(most, k->earned);
        }
        EXPECT_GT(least, previousMost);
        previousMost = most;
    }
}

float Size(const tc::GameObject& o) {
    return glm::length(o.transform().localScale.get());
}

TEST_F(LocationContent, RareVariantsStandOutByColourAndSize) {
    Data_LoaderController::Init();
    for (const char* location : kLocations) {
        const Seen s = Load(location);
        for (auto& k : s.kinds) {
            SCOPED_TRACE(std::string(location) + " " + k->fishID);
            const tc::GameObject* variants[] = {k->patternFish.Get(), k->patternFishGold.Get(),
                                                k->patternFishDiamond.Get()};
            ASSERT_TRUE(variants[0] && variants[1] && variants[2]);
            EXPECT_LT(Size(*variants[0]), Size(*variants[1]));
            EXPECT_LT(Size(*variants[1]), Size(*variants[2]));
            std::set<std::vector<float>> colours;
            for (const tc::GameObject* v : variants) {
                auto* mesh = v->GetComponent<tc::MeshRenderer>();
                ASSERT_NE(mesh, nullptr);
                EXPECT_EQ(v->tag, "Fish");
                colours.insert({mesh->color.x, mesh->color.y, mesh->color.z});
            }
            EXPECT_EQ(colours.size(), 3u) << "normal, gold and diamond share a colour";
        }
    }
}

// The opening of a room's back wall, in the world: between its left and right pieces, under
// its top piece, in the wall's plane.
struct Opening {
    bool found = false;
    float left = 0.0f, right = 0.0f, top = 0.0f, z = 0.0f;
    bool Holds(const glm::vec3& p) const { return p.x > left && p.x < right && p.y < top; }
};
Opening DoorOf(tc::GameObject& room) {
    Opening door;
    int pieces = 0;
    for (tc::Transform* child : room.transform().children()) {
        const std::string& name = child->gameObject().name;
        const glm::vec3 c = child->position();
        const glm::vec3 half = 0.5f * child->lossyScale();
        if (name == "BackWall") {
            door.left = c.x + half.x;
            door.z = c.z - half.z;
            ++pieces;
        } else if (name == "BackWallRight") {
            door.right = c.x - half.x;
            ++pieces;
        } else if (name == "BackWallTop") {
            door.top = c.y - half.y;
            ++pieces;
        }
    }
    door.found = pieces == 3 && door.left < door.right;
    return door;
}

TEST_F(LocationContent, EveryAimingRayStopsInTheRoomOrLeavesThroughItsDoor) {
    Data_LoaderController::Init();
    for (const char* location : kLocations) {
        Load(location);
        auto* spawner = world.FindObjectOfType<LevelSpawner>();
        auto* area = world.FindObjectOfType<Area>();
        ASSERT_TRUE(spawner && area);
        EXPECT_GE(spawner->patternRoom.size(), 3u);
        EXPECT_GE(spawner->patternBridge.size(), 2u);
        // The fish swim between the turning volumes, so a stray fish meets one.
        float innerEdge = 1e9f;
        world.ForEachObject([&](tc::GameObject& o) {
            if (o.GetComponent<RotationFish>()) {
                EXPECT_EQ(o.layer, tc::Layer::IgnoreRaycast) << "aiming rays pass the volumes";
                innerEdge =
                    std::min(innerEdge, std::fabs(o.transform().position().x) -
                                            0.5f * o.GetComponent<tc::BoxCollider>()->size.x);
            }
            return true;
        });
        EXPECT_LT(
            std::max(std::fabs(area->minPosCoordinate.x), std::fabs(area->maxPosCoordinate.x)),
            innerEdge);

        // The underwater camera at working depth (the rig sinks to y = -20) looks along +z with
        // a 60 degree vertical view on a 9:16 screen; each room in turn at slot 0.
        const glm::vec3 eye = glm::vec3(0.0f, -20.0f, -14.0f) + glm::vec3(0.0f, 0.4f, 0.0f);
        const float tanV = std::tan(glm::radians(32.0f));  // 30 and room for the camera shake
        const float tanH = tanV * 9.0f / 16.0f;
        for (tc::Ref<tc::GameObject>& room : spawner->patternRoom) {
            SCOPED_TRACE(std::string(location) + " " + room->name);
            tc::GameObject& copy = world.Instantiate(*room);
            Frames(1);
            // The back wall leaves an opening on the way to the next room (the diver passes
            // through it between rooms): a ray may leave through it, and through it alone.
            const Opening door = DoorOf(copy);
            ASSERT_TRUE(door.found) << "the back wall has a left, a right and a top piece";
            int misses = 0;
            for (int iy = -4; iy <= 4; ++iy)
                for (int ix = -4; ix <= 4; ++ix) {
                    const glm::vec3 dir =
                        glm::normalize(glm::vec3(tanH * ix / 4.0f, tanV * iy / 4.0f, 1.0f));
                    tc::RaycastHit hit;
                    if (world.physics().Raycast(tc::Ray{eye, dir}, hit, 60.0f))
                        continue;
                    const glm::vec3 atWall = eye + dir * ((door.z - eye.z) / dir.z);
                    if (!door.Holds(atWall))
                        ++misses;
                }
            EXPECT_EQ(misses, 0);
            world.DestroyImmediate(copy);
        }
    }
}

// The effect where a fish is hit is a short pop: it stands at the top level of the scene while
// the rooms move past, so once the pop is over nothing of it may still be seen.
TEST_F(LocationContent, EveryHitEffectIsGoneWithinASecond) {
    Data_LoaderController::Init();
    for (const char* location : kLocations) {
        const Seen seen = Load(location);
        for (const auto& kind : seen.kinds) {
            for (const tc::Ref<tc::GameObject>* variant :
                 {&kind->patternFish, &kind->patternFishGold, &kind->patternFishDiamond}) {
                auto* fish = (*variant)->GetComponent<FishController>();
                ASSERT_TRUE(fish);
                if (!fish->fxCaught)
                    continue;
                SCOPED_TRACE(std::string(location) + " " + (*variant)->name);
                tc::GameObject& fx =
                    world.Instantiate(*fish->fxCaught, glm::vec3(0.0f, -20.0f, 0.0f),
                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                Frames(60);
                int shown = 0;
                world.ForEachObjectOfType<tc::MeshRenderer>(false, [&](tc::MeshRenderer& r) {
                    for (const tc::Transform* t = &r.transform(); t; t = t->parent())
                        if (t == &fx.transform() && glm::length(r.transform().lossyScale()) > 1e-4f)
                            ++shown;
                    return true;
                });
                EXPECT_EQ(shown, 0) << "shapes of the hit effect still seen after 1 s";
                world.DestroyImmediate(fx);
            }
        }
    }
}

TEST_F(LocationContent, TheFourLocationsDiffer) {
    Data_LoaderController::Init();
    std::set<const void*> tables;
    std::set<std::vector<float>> lights, fogs;
    std::set<std::string> rooms, kinds;
    for (const char* location : kLocations) {
        const Seen s = Load(location);
        tables.insert(s.table.get());
        lights.insert({s.light.x, s.light.y, s.light.z});
        fogs.insert({s.underwaterFog.x, s.underwaterFog.y, s.underwaterFog.z});
        for (auto& r : s.rooms)
            rooms.insert(r);
        for (auto& k : s.kinds)
            kinds.insert(k->fishID);
    }
    EXPECT_EQ(tables.size(), 4u);
    EXPECT_EQ(lights.size(), 4u);
    EXPECT_EQ(fogs.size(), 4u);
    EXPECT_EQ(rooms.size(), 12u) << "each location has rooms of its own";
    EXPECT_EQ(kinds.size(), 16u) << "each location has kinds of its own";
}

}  // namespace
