#pragma once
// The short window of the room chain: rooms and bridges placed one slot apart along +z under
// `parentBlock` (which rides on the room platform). Init lays out slots -2..3 (room, bridge,
// room, bridge, room, bridge) for a new dive; each Spawn adds a room and a bridge at the far end
// and, once eight pieces stand, removes the oldest two. Rooms are taken through a shuffled order
// of the templates without repeats; a new order is drawn when one is used up.
//
// At least one room and one bridge template are required; the scene load reports an empty list.

#include <memory>
#include <string>
#include <vector>

#include "platform/instance.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class LevelSpawner : public tc::Component, public tc::RegisteredInstance<LevelSpawner> {
  public:
    TC_COMPONENT(LevelSpawner)

    std::vector<tc::Ref<tc::GameObject>> patternRoom;
    std::vector<tc::Ref<tc::GameObject>> patternBridge;
    float distanceBlock = 30.0f;  // between consecutive pieces along +z
    std::vector<tc::Ref<tc::GameObject>> rndpatternRoom;
    tc::Ref<tc::Transform> parentBlock;
    int curIdBlockRoom = 0;                      // index in rndpatternRoom of the next room
    int countBlock = 0;                          // slot of the next piece
    std::vector<tc::Ref<tc::GameObject>> rooms;  // placed pieces, oldest first

    void Awake() override;

    // Rebuilds the chain for a new dive.
    void Init();
    // Adds the next room and its bridge at the far end; drops the oldest pair past eight pieces.
    void Spawn();

    std::string ValidateContent(std::string& where) const;

    static void Reflect(tc::Reflector& r) {
        r.Field("patternRoom", &LevelSpawner::patternRoom);
        r.Field("patternBridge", &LevelSpawner::patternBridge);
        r.Field("distanceBlock", &LevelSpawner::distanceBlock);
        r.Field("parentBlock", &LevelSpawner::parentBlock);
        r.Operation("Init", &LevelSpawner::Init);
        r.Operation("Spawn", &LevelSpawner::Spawn);
    }

  private:
    // Reshuffles the room order: one key per template from a generator seeded with the
    // millisecond tick count, then a stable sort by key.
    void Random();
    // A copy of `pattern` under parentBlock, moved `countBlock` slots along +z.
    tc::GameObject* PlaceInNextSlot(const tc::GameObject& pattern);
};
