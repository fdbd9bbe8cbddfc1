/*
 * Builds and extends the chain of rooms and bridges. Init rewinds the slot counter, shuffles the
 * room templates and calls Spawn three times; Spawn takes the next room of the shuffled order and
 * a randomly drawn bridge, places both through PlaceInNextSlot and trims the oldest pair.
 * countBlock, curIdBlockRoom and rooms carry over between calls, so a later Spawn continues where
 * the last one stopped.
 */
#include "fish/level_spawner.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/clock.h"
#include "platform/random.h"

TC_REGISTER_COMPONENT(LevelSpawner);

namespace {
constexpr int kFirstSlot = -2;
constexpr int kInitialRooms = 3;
constexpr std::size_t kMostPieces = 8;
}  // namespace

void LevelSpawner::Awake() {
    RegisterInstance();  // the last one created wins
}

void LevelSpawner::Init() {
    curIdBlockRoom = 0;
    // With distanceBlock 30 the six pieces are shifted by -60, -30, 0, 30, 60 and 90 along z.
    countBlock = kFirstSlot;
    Random();
    // `rooms` is not emptied here: the six pieces of an earlier chain leave in pairs, since each
    // of these three Spawn calls brings the list to eight and drops two.
    for (int i = 0; i < kInitialRooms; ++i)
        Spawn();
}

tc::GameObject* LevelSpawner::PlaceInNextSlot(const tc::GameObject& pattern) {
    tc::GameObject& copy = world().Instantiate(pattern, parentBlock.Get());
    const glm::vec3 shift(0.0f, 0.0f, static_cast<float>(countBlock) * distanceBlock);
    copy.transform().SetPosition(copy.transform().position() + shift);
    ++countBlock;
    return &copy;
}

void LevelSpawner::Spawn() {
    // The scene load refuses empty template lists; a list emptied by code places nothing.
    if (rndpatternRoom.empty() || patternBridge.empty())
        return;
    if (curIdBlockRoom < 0 || curIdBlockRoom >= static_cast<int>(rndpatternRoom.size()))
        curIdBlockRoom = 0;

    tc::GameObject* room = nullptr;
    if (tc::GameObject* pattern = rndpatternRoom[curIdBlockRoom].Get())
        room = PlaceInNextSlot(*pattern);
    else
        ++countBlock;  // a template that is gone leaves its slot empty
    ++curIdBlockRoom;

    const int i = world().random().Range(0, static_cast<int>(patternBridge.size()));
    tc::GameObject* bridge = nullptr;
    if (tc::GameObject* pattern = patternBridge[i].Get())
        bridge = PlaceInNextSlot(*pattern);
    else
        ++countBlock;

    // The new order serves from the next call on; this call's room is already placed.
    if (curIdBlockRoom >= static_cast<int>(rndpatternRoom.size())) {
        // Reshuffling does not look at the room just placed, so the last template of one order can
        // also open the next.
        curIdBlockRoom = 0;
        Random();
    }

    // A null entry is stored too, so the list keeps its room-bridge pairs and the trim below
    // removes matching pieces.
    rooms.emplace_back(room);
    rooms.emplace_back(bridge);

    if (rooms.size() >= kMostPieces) {
        for (int k = 0; k < 2; ++k) {
            if (tc::GameObject* oldest = rooms.front().Get())
                world().Destroy(*oldest);
            rooms.erase(rooms.begin());
        }
    }
}

void LevelSpawner::Random() {
    const auto seed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(world().clock().TickCount()));
    std::unique_ptr<tc::RandomGenerator> generator = world().random().MakeGenerator(seed);
    std::vector<std::pair<int, tc::Ref<tc::GameObject>>> keyed;
    keyed.reserve(patternRoom.size());
    for (const auto& pattern : patternRoom)
        keyed.emplace_back(generator->Next(0, std::numeric_limits<std::int32_t>::max()), pattern);
    // Keys 70, 12 and 45 for templates A, B and C give the order B, C, A; stability keeps equal
    // keys in patternRoom order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    rndpatternRoom.clear();
    for (auto& [key, pattern] : keyed)
        rndpatternRoom.push_back(std::move(pattern));
}

std::string LevelSpawner::ValidateContent(std::string& where) const {
    if (patternRoom.empty()) {
        where = "/patternRoom";
        return "no room templates: the chain needs at least one";
    }
    if (patternBridge.empty()) {
        where = "/patternBridge";
        return "no bridge templates: the chain needs at least one";
    }
    for (const auto* list : {&patternRoom, &patternBridge})
        for (std::size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i]) {
                where = (list == &patternRoom ? "/patternRoom/" : "/patternBridge/") +
                        std::to_string(i);
                return "names no template";
            }
    return {};
}
