// The room chain and the room platform: the slots Init lays out, the window of pieces each Spawn
// keeps, the shuffled room order, and the platform's reset and move.

#include <string>
#include <vector>

#include "fish_world.h"

namespace fish_test {
namespace {

class RoomChainTest : public FishWorld {
  protected:
    // The z of every placed piece relative to the platform, and its template's name.
    struct Piece {
        std::string name;
        float z;
        bool operator==(const Piece&) const = default;
    };
    std::vector<Piece> Pieces() const {
        std::vector<Piece> out;
        for (const auto& r : spawner->rooms)
            if (r)
                out.push_back(
                    {r->name, r->transform().position().z - platform->transform().position().z});
        return out;
    }
    tc::GameObject* Prefab(const std::string& path) {
        const tc::ResultOf<tc::GameObject*> pLoaded = loader.LoadPrefab(path);
        EXPECT_TRUE(pLoaded) << pLoaded.error;
        tc::GameObject* p = pLoaded.value;
        return p;
    }
};

TEST_F(RoomChainTest, InitLaysOutSlotsMinusTwoToThreeAndALaterDiveKeepsOnlyItsOwnSix) {
    Load();
    spawner->patternRoom = {Prefab("prefabs/room_a.json")};
    spawner->Init();
    const std::vector<Piece> first = {{"RoomA", -60}, {"Bridge", -30}, {"RoomA", 0},
                                      {"Bridge", 30}, {"RoomA", 60},   {"Bridge", 90}};
    EXPECT_EQ(Pieces(), first);
    EXPECT_EQ(spawner->countBlock, 4);
    for (const auto& r : spawner->rooms)
        EXPECT_EQ(r->transform().parent(), spawner->parentBlock.Get());

    std::vector<tc::Ref<tc::GameObject>> old = spawner->rooms;
    spawner->Spawn();  // a room change: two more at the far end, the oldest two go
    EXPECT_EQ(spawner->rooms.size(), 6u);
    EXPECT_EQ(Pieces().back(), (Piece{"Bridge", 150}));
    EXPECT_EQ(spawner->rooms.front(), old[2]);

    old = spawner->rooms;
    spawner->Init();  // the next dive
    world.Tick(kFrame);
    EXPECT_EQ(Pieces(), first);
    for (const auto& r : old)
        EXPECT_FALSE(r);
    EXPECT_EQ(spawner->parentBlock->childCount(), 6);
}

// Keys from the generator seeded with the tick count sort the rooms; equal keys keep the
// designer's order. With three templates Init uses each once and reshuffles at its third room.
TEST_F(RoomChainTest, RoomsGoThroughEachShuffledOrderWithoutRepeats) {
    Load();
    tc::GameObject* a = Prefab("prefabs/room_a.json");
    tc::GameObject* b = Prefab("prefabs/room_b.json");
    tc::GameObject* c = Prefab("prefabs/bridge.json");  // any object serves as a room
    spawner->patternRoom = {a, b, c};

    struct Case {
        std::vector<int> keys;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {{5, 1, 3}, {"RoomB", "Bridge", "RoomA"}},
        {{7, 7, 2}, {"Bridge", "RoomA", "RoomB"}},
        {{0, 0, 0}, {"RoomA", "RoomB", "Bridge"}},
        {{2147483646, 0, 1}, {"RoomB", "Bridge", "RoomA"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.order.front());
        random->ScriptKeys(k.keys);
        spawner->Init();
        std::vector<std::string> rooms;
        for (std::size_t i = 0; i < spawner->rooms.size(); i += 2)
            rooms.push_back(spawner->rooms[i]->name);
        EXPECT_EQ(rooms, k.order);
        EXPECT_EQ(spawner->curIdBlockRoom, 0);  // the order was used up at the third room
    }
}

// The seed is the millisecond tick count taken as a 32-bit signed int: one reshuffle per Init
// plus one per used-up order, so one template reshuffles at every Spawn.
TEST_F(RoomChainTest, ReshufflesAreSeededFromTheTickCountAsA32BitValue) {
    Load();
    spawner->patternRoom = {Prefab("prefabs/room_a.json")};
    struct Case {
        std::int64_t ticks;
        std::string seed;
    };
    const Case cases[] = {{1234, "generator 1234"},
                          {(std::int64_t{1} << 32) + 5, "generator 5"},
                          {std::int64_t{1} << 31, "generator -2147483648"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        clock->SetTicks(c.ticks);
        random->journal.clear();
        spawner->Init();
        int generators = 0;
        for (const std::string& d : random->journal)
            if (d.rfind("generator", 0) == 0) {
                EXPECT_EQ(d, c.seed);
                ++generators;
            }
        EXPECT_EQ(generators, 4);  // Init's own and one after each of its three rooms
    }
    // Two reshuffles within one millisecond give the same order.
    spawner->patternRoom = {Prefab("prefabs/room_a.json"), Prefab("prefabs/room_b.json"),
                            Prefab("prefabs/bridge.json")};
    clock->SetTicks(777);
    spawner->Init();
    const auto firstOrder = spawner->rndpatternRoom;
    spawner->Init();
    EXPECT_EQ(spawner->rndpatternRoom, firstOrder);
}

TEST_F(RoomChainTest, ThePlatformGlidesOneRoomStepAndResetsAtOnce) {
    Load();
    tc::Transform& t = platform->transform();
    t.SetPosition({1.0f, 2.0f, -60.0f});
    platform->MoveToNextRoom();
    Run(1.0f);
    EXPECT_LT(t.position().z, -60.0f);
    EXPECT_GT(t.position().z, -120.0f);
    Run(1.05f);
    EXPECT_FLOAT_EQ(t.position().z, -120.0f);
    EXPECT_FLOAT_EQ(t.position().x, 1.0f);
    EXPECT_FLOAT_EQ(t.position().y, 2.0f);

    platform->ReturnToZeroCoordinate();
    EXPECT_EQ(t.position(), glm::vec3(0.0f));
}

// A shot that fills the catch late in a room change leaves the move running when the next dive
// starts; the reset must not let it carry the new chain a room step away.
TEST_F(RoomChainTest, TheResetStopsAMoveStillRunning) {
    Load();
    tc::Transform& t = platform->transform();
    platform->MoveToNextRoom();
    Run(1.8f);  // 3.8 s into a room change, the move has 0.2 s to go
    platform->ReturnToZeroCoordinate();
    Run(1.0f);
    EXPECT_EQ(t.position(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace fish_test
