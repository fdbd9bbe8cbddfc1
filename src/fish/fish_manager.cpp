// FishManager of fish_manager.h. Sections, in file order: its description, finding the others,
// population, catch, counter and room advance, haul and sale.

#include "fish/fish_manager.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <string>
#include <utility>

#include "core/event_manager.h"
#include "core/event_names.h"
#include "core/sound_names.h"
#include "dive/diver.h"
#include "dive/harpoon_controller.h"
#include "fish/dive_rooms.h"
#include "fish/fish_controller.h"
#include "fish/level_setting.h"
#include "fish/level_spawner.h"
#include "fish/platform_controller.h"
#include "platform/camera.h"
#include "platform/feedback_looks.h"
#include "platform/find_again.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/tween.h"
#include "progression/money_manager.h"
#include "progression/upgrade_manager.h"
#include "ui/ui_manager.h"

TC_REGISTER_COMPONENT(FishManager);

void FishManager::Reflect(tc::Reflector& r) {
    r.Field("countFish", &FishManager::countFish_);
    r.Field("capacityFish", &FishManager::capacityFish_).Needed();
    r.Field("spawnParent", &FishManager::spawnParent_).Needed();
    r.Operation("AcivateFish", &FishManager::AcivateFish);
    r.Operation("Upgrade", &FishManager::Upgrade);
    r.Operation("CapacityUpgrage", &FishManager::CapacityUpgrage);
    r.Operation("ActivateCapacityText", &FishManager::ActivateCapacityText);
    r.Operation("DiactivateCapacityText", &FishManager::DiactivateCapacityText);
    r.Operation("ClearCapacity", &FishManager::ClearCapacity);
    r.Operation("ClearFish", &FishManager::ClearFish);
    r.NeedsInScene<LevelSetting>();
    r.NeedsInScene<UpgradeManager>();
    r.NeedsInScene<MoneyManager>();
    r.NeedsInScene<PlatformController>();
    r.NeedsInScene<Diver>();
    r.NeedsInScene<HarpoonController>();
    r.NeedsInScene<LevelSpawner>();  // the room chain
}

namespace {

// Gold x2 and diamond x5; normal fish pay their kind's coins once.
constexpr int kNormalCoin = 1;
constexpr int kGoldCoin = 2;
constexpr int kDiamondCoin = 5;

constexpr float kFlightScale = 0.01f;
constexpr float kFlightShrinkSeconds = 0.5f;

constexpr float kThrowJumpPower = 2.0f;
constexpr float kThrowSeconds = 1.0f;
constexpr float kThrowScale = 0.1f;
constexpr float kThrowShrinkDelay = 0.7f;
constexpr float kThrowShrinkSeconds = 0.5f;
constexpr float kThrowFirstWait = 0.5f;
constexpr float kThrowLastWait = 3.0f;

using Listener = EventListener;
}  // namespace

// --- finding the others ------------------------------------------------------------------------

void FishManager::Awake() {
    levelSetting_ = world().FindObjectOfType<LevelSetting>();
    upgradeManager_ = world().FindObjectOfType<UpgradeManager>();
    moneyManager_ = world().FindObjectOfType<MoneyManager>();
    platformController_ = world().FindObjectOfType<PlatformController>();
    diver_ = world().FindObjectOfType<Diver>();
    harpoonController_ = world().FindObjectOfType<HarpoonController>(true);
}

// Looks the manager up again when the stored reference is missing. Upgrade and CapacityUpgrage use
// upgradeManager_ directly after a non-null result, so they rely on this call to have refilled it.
UpgradeManager* FishManager::Upgrades() {
    return tc::FindAgainIfMissing(world(), upgradeManager_);
}

// Without an upgrade manager the capacity is 1, which makes a dive of one room with no thresholds,
// and RemoveFishInList then never changes rooms.
static int CapacityOf(FishManager& self) {
    UpgradeManager* u = self.Upgrades();
    return u ? u->GetCapacity() : 1;
}

static int LevelDepthOf(FishManager& self) {
    UpgradeManager* u = self.Upgrades();
    return u ? u->GetLevelDepth() : 0;
}

void FishManager::OnEnable() {
    EventManager::StartListening(tc::events::kFinisAnimFish,
                                 Listener::Of<&FishManager::FinisAnimFish>(this));
}

// The listener is built from the same method and object as in OnEnable, so that it matches the one
// registered there.
void FishManager::OnDisable() {
    EventManager::StopListening(tc::events::kFinisAnimFish,
                                Listener::Of<&FishManager::FinisAnimFish>(this));
}

void FishManager::Start() {
    FindTotalChanceSum();
}

// A room whose fish are all gone (caught, or lost to a remover) is left even when no hit
// follows; a room that was filled with no fish at all ends the dive.
void FishManager::Update() {
    // Only while the diver works the room: from its arrival at working depth (with the counter
    // shown) until surfacing starts.
    if (!inWater_ || isUpDiver_ || isAnimNextRoom_ || (diver_ && !diver_->isUnderWater()))
        return;
    // A full catch is left alone here, since AddFishCapacity starts the surfacing when the fish is
    // entered on the counter.
    if (capacity_ >= CapacityOf(*this) || LiveFishInRoom() > 0)
        return;
    // Both outcomes raise a flag tested above, isAnimNextRoom_ in NextRoom or isUpDiver_ in
    // StartSurfacing, which keeps later frames from leaving the same room again.
    LeaveEmptyRoom();
}

// --- population --------------------------------------------------------------------------------

void FishManager::AcivateFish() {
    roomFishCount_.clear();
    if (platformController_)
        platformController_->ReturnToZeroCoordinate();
    if (LevelSpawner::Instance)
        LevelSpawner::Instance->Init();

    // A capacity of 12 gives 4 rooms with shares 20, 20, 20 and 40 percent, so the thresholds are
    // 2, 2, 2 and 4 fish.
    const int c = CapacityOf(*this);
    const int rooms = dive_rooms::RoomCountFor(c);
    roomFishCount_ = dive_rooms::Thresholds(c, rooms);

    // currentRoom_ and countRoom_ must both be set before CountRoomFish, which reads them to size
    // the first room.
    currentRoom_ = 0;
    countRoom_ = rooms;
    CountRoomFish();
    // A haul still being thrown out ends in ClearFish, which would destroy the fish spawned below
    // if the routine were left running.
    if (haulRoutine_)
        StopRoutine(haulRoutine_);
    ClearFish();
    isSpawnRareFish_ = false;
    FindTotalChanceSum();
    // CreateFish raises this again with the first fish it makes. If it stays false, LeaveEmptyRoom
    // ends the dive.
    roomReceivedFish_ = false;
    for (int i = 0; i < countFishInRoom_; ++i)
        SpawnFish(false);
}

// Each room gets a share of the whole dive, not of what is left: 10 fish over 3 rooms gives 3,
// then 6, then 10.
void FishManager::CountRoomFish() {
    // Past the table the room receives as many fish as the one before.
    if (const std::optional<int> n = dive_rooms::FishInRoom(countFish_, countRoom_, currentRoom_))
        countFishInRoom_ = *n;
}

// Adds up the chances that bound SpawnFish's roll. The sum stays 0 when there is no table or no
// entry for the level, and it has to be refreshed when the depth level changes, as AcivateFish
// does for each dive.
void FishManager::FindTotalChanceSum() {
    totalChanceSum_ = 0.0f;
    if (!levelSetting_ || !levelSetting_->settingLevelSO)
        return;
    const SettingLevelSO& table = *levelSetting_->settingLevelSO;
    const int entry = table.SumEntryIndex(LevelDepthOf(*this));
    if (entry < 0)
        return;
    for (const FishChance& c : table.levelFish[static_cast<std::size_t>(entry)].fishChances)
        totalChanceSum_ += c.chance;
}

void FishManager::SpawnFish(bool isNextRoom) {
    // The roll comes before the checks, so each call takes this number from the shared random
    // stream even when no fish follows.
    const float r = world().random().Range(0.0f, totalChanceSum_);
    if (!levelSetting_ || !levelSetting_->settingLevelSO)
        return;
    const SettingLevelSO& table = *levelSetting_->settingLevelSO;
    const int entry = table.DrawEntryIndex(LevelDepthOf(*this));
    if (entry < 0)
        return;

    float s = 0.0f;
    // Each chance owns a half-open stretch of the range. With chances 50, 30 and 20, a roll of 65
    // misses [0, 50) and lands in [50, 80), so the second kind is made. A chance of 0 can never
    // match, and a roll at or beyond the end of the last stretch makes no fish.
    for (const FishChance& c : table.levelFish[static_cast<std::size_t>(entry)].fishChances) {
        if (s <= r && r < s + c.chance) {
            CreateFish(c.fishID, isNextRoom);
            return;
        }
        s += c.chance;
    }
}

void FishManager::CreateFish(const std::string& id, bool isNextRoom) {
    // An id that names no kind (or several) has been logged by the look-up; no fish comes of
    // it, and the rest of the room and of the dive still do.
    const FishSO* kind = levelSetting_->FindKind(id);
    if (!kind)
        return;
    // One roll picks the variant: up to and including kGoldRoll is gold, from there to below
    // kDiamondRoll is diamond, and the rest is normal. Once isSpawnRareFish_ is set the roll is
    // still drawn but the result is normal.
    const float v = world().random().value();
    const tc::Ref<tc::GameObject>* pattern = &kind->patternFish;
    int multiplier = kNormalCoin;
    bool rare = false;
    if (!isSpawnRareFish_ && v <= kGoldRoll) {
        pattern = &kind->patternFishGold;
        multiplier = kGoldCoin;
        rare = true;
    } else if (!isSpawnRareFish_ && v > kGoldRoll && v < kDiamondRoll) {
        pattern = &kind->patternFishDiamond;
        multiplier = kDiamondCoin;
        rare = true;
    }
    if (!*pattern) {
        // The scene load refuses kinds without their three templates; this one lost its own.
        world().log().Error("FishManager: the template of kind \"" + tc::OnOneLine(id) +
                                "\" is gone; no fish created",
                            &gameObject());
        return;
    }
    // Set only after the template check, so a rare roll whose template is gone does not use up the
    // dive's one rare fish. NextRoom does not reset it; AcivateFish does.
    if (rare)
        isSpawnRareFish_ = true;

    // Every fish rides the room platform under spawnParent, whichever entry it was drawn from.
    tc::Transform* parent = spawnParent_ ? &spawnParent_->transform() : nullptr;
    tc::GameObject& copy = world().Instantiate(**pattern, parent);
    if (auto* controller = copy.GetComponent<FishController>()) {
        controller->multipleCoin = multiplier;
        controller->idFish = id;
        controller->spawnParent = parent;
        controller->isNextRoom = isNextRoom;
    } else {
        world().log().Error(
            "FishManager: the template of kind \"" + tc::OnOneLine(id) + "\" has no FishController",
            &copy);
    }
    // What the fish will sell for, for the picture's hit mark (a template without the look has
    // nothing to fill in).
    if (auto* worth = copy.GetComponent<tc::LookWorth>())
        worth->coins = PriceOf(id, multiplier).value_or(-1);
    // A copy without a FishController is listed too: it counts as a live fish and holds the room,
    // while ScareFish passes it over.
    fish_.emplace_back(&copy);
    roomReceivedFish_ = true;
}

// Empties both lists: fish_ holds the fish swimming in the room, fishs_ the haul that
// ClearFishCaroutine throws out. Entries whose object is already gone are skipped.
void FishManager::ClearFish() {
    for (const auto& f : fish_)
        if (tc::GameObject* go = f.Get())
            world().Destroy(*go);
    fish_.clear();
    for (const auto& t : fishs_)
        if (tc::Transform* tr = t.Get())
            world().Destroy(tr->gameObject());
    fishs_.clear();
}

int FishManager::LiveFishInRoom() const {
    return static_cast<int>(
        std::count_if(fish_.begin(), fish_.end(), [](const tc::Ref<tc::GameObject>& f) {
            // A fish marked for destruction can still be reached through its reference, so it is
            // left out here; otherwise it would keep the room occupied.
            tc::GameObject* go = f.Get();
            return go && !go->pendingDestroy();
        }));
}

// --- catch, counter and room advance -----------------------------------------------------------

void FishManager::Upgrade() {
    if (!Upgrades())
        return;
    // The larger value wins, so the dive is never sized below the capacity: capacity 8 with volume
    // 5 gives 8 fish, and the last room, which receives 100 percent, can fill the catch by itself.
    countFish_ = std::max(upgradeManager_->GetCapacity(), upgradeManager_->GetVolumeFish());
    world().log().Debug(std::to_string(countFish_), &gameObject());
}

void FishManager::CapacityUpgrage() {
    if (!Upgrades() || !capacityFish_)
        return;
    capacityFish_->text = "0/" + std::to_string(upgradeManager_->GetCapacity());
}

void FishManager::ActivateCapacityText() {
    if (capacityFish_)
        capacityFish_->gameObject().SetActive(true);
    if (moneyManager_)
        moneyManager_->DiactivateMoneyText();
    // Lets Update act on an empty room; DiactivateCapacityText withdraws that again.
    inWater_ = true;
}

void FishManager::DiactivateCapacityText() {
    if (capacityFish_)
        capacityFish_->gameObject().SetActive(false);
    if (moneyManager_)
        moneyManager_->ActivateMoneyText();
    inWater_ = false;
}

// Gives the world point that lies behind the counter text at kCounterDepth, so a fish in the scene
// can fly towards a label on the screen. With no main camera the screen position is returned
// unconverted.
glm::vec3 FishManager::GetPosCapacityText() const {
    const glm::vec3 screen = GetPosCapacityText(true);
    tc::Camera* camera = world().cameras().main();
    if (!camera)
        return screen;
    return camera->ScreenToWorldPoint(glm::vec3(screen.x, screen.y, kCounterDepth));
}

// The argument only selects this overload; passing false would return the same UI position.
glm::vec3 FishManager::GetPosCapacityText(bool /*isCanvasPos*/) const {
    return capacityFish_ ? capacityFish_->transform().position() : glm::vec3(0.0f);
}

// Counts the catch at the hit, before the flight to the counter. The struck fish leaves fish_ at
// once, so LiveFishInRoom no longer counts it while it is still visible. capacity_ runs over the
// whole dive and is not reset between rooms.
void FishManager::RemoveFishInList(tc::GameObject& gm) {
    ++capacity_;
    const tc::Ref<tc::GameObject> struck(&gm);
    if (auto it = std::find(fish_.begin(), fish_.end(), struck); it != fish_.end())
        fish_.erase(it);
    world().log().Debug("countFish " + std::to_string(countFish_), &gameObject());

    const int limit = CapacityOf(*this);
    // At the limit the dive is about to surface, during a room change a second one must not start,
    // and a capacity of 1 has no further room.
    if (capacity_ >= limit || isAnimNextRoom_ || limit <= 1)
        return;

    const int rooms = static_cast<int>(roomFishCount_.size());
    if (currentRoom_ >= 0 && currentRoom_ < rooms) {
        const int threshold = roomFishCount_[static_cast<std::size_t>(currentRoom_)];
        // The last room is excluded, so its threshold never triggers a change; it falls through to
        // the live-fish rule below.
        if (capacity_ >= threshold && currentRoom_ < rooms - 1) {
            StartRoomChange("1234");
            return;
        }
    }
    // The empty-room rule, also in a room past the last threshold: only live fish keep a room.
    if (LiveFishInRoom() > 0)
        return;
    // In the last room this still moves on: currentRoom_ runs past the table, CountRoomFish keeps
    // the previous number, and the dive continues with another room of that size.
    StartRoomChange("4456");
}

// Enters a fish in the sale list and refreshes the counter. capacity_ was already raised by
// RemoveFishInList, so it is only displayed here and must not be incremented again.
void FishManager::AddFishCapacity(const std::string& fishId, int multipleCoin) {
    const int limit = CapacityOf(*this);
    if (capacityFish_)
        capacityFish_->text = std::to_string(capacity_) + "/" + std::to_string(limit);
    fishIds_.push_back(CaughtFish{fishId, multipleCoin});
    // A fish arriving during the ascent is still recorded for the sale above, but it must not
    // start a second Up routine.
    if (isUpDiver_)
        return;
    if (capacity_ >= limit || capacity_ >= countFish_)
        StartSurfacing();
}

void FishManager::StartRoomChange(const char* why) {
    world().log().Debug(why, &gameObject());
    if (LevelSpawner::Instance)
        LevelSpawner::Instance->Spawn();
    StartRoutine(NextRoom());
}

// The distinction prevents an endless chain: if no fish can be created, each new room would be
// empty as well and would lead straight to the next.
void FishManager::LeaveEmptyRoom() {
    if (roomReceivedFish_)
        StartRoomChange("4456");
    else
        StartSurfacing();
}

void FishManager::StartSurfacing() {
    if (diver_)
        StartRoutine(diver_->Up());
    isUpDiver_ = true;
}

// Runs the change in about four seconds: the harpoon is locked at 0, the old fish are scared at 1,
// the platform moves and the new fish appear at 2, and the harpoon goes idle at 4. isAnimNextRoom_
// is up from before the first wait until the end, which holds back Update and RemoveFishInList.
tc::Routine FishManager::NextRoom() {
    if (harpoonController_)
        harpoonController_->Lock();
    isAnimNextRoom_ = true;
    ++currentRoom_;
    co_await tc::Wait(1.0f);

    ScareFish();
    co_await tc::Wait(1.0f);

    if (platformController_)
        platformController_->MoveToNextRoom();
    if (harpoonController_)
        harpoonController_->Swiming();
    // Uses the room number raised at the top of the routine, so it must follow that increment and
    // precede the spawning.
    CountRoomFish();
    // ClearFish would not do here, because it also destroys fishs_, the haul that is thrown out
    // after the dive.
    for (const auto& f : fish_)
        if (tc::GameObject* go = f.Get())
            world().Destroy(*go);
    fish_.clear();
    roomReceivedFish_ = false;
    for (int i = 0; i < countFishInRoom_; ++i)
        SpawnFish(true);
    co_await tc::Wait(2.0f);

    if (harpoonController_)
        harpoonController_->Idle();
    isAnimNextRoom_ = false;
}

void FishManager::ScareFish() {
    for (const auto& f : fish_)
        if (tc::GameObject* go = f.Get())
            if (auto* controller = go->GetComponent<FishController>())
                controller->RotateFast();
}

// --- haul and sale -----------------------------------------------------------------------------

std::optional<int> FishManager::PriceOf(const std::string& fishId, int multipleCoin) const {
    if (!levelSetting_)
        return std::nullopt;
    const std::optional<std::int32_t> earned = levelSetting_->GetEarnedFishById(fishId);
    if (!earned)
        return std::nullopt;
    // Multiplied in 64 bits before narrowing; a kind worth 30 coins pays 150 as a diamond. An
    // unknown kind yields no value, which callers can tell apart from a price of 0.
    return static_cast<int>(static_cast<std::int64_t>(*earned) * multipleCoin);
}

tc::Routine FishManager::AnimationFishInCapacity() {
    // The fish of this shot only: a shot fired while this flight runs has a flight of its own.
    std::vector<tc::Ref<tc::Transform>> shot = std::move(fishsLast_);
    // A moved-from vector has an unspecified content, so it is cleared explicitly before the next
    // shot fills it.
    fishsLast_.clear();
    // The manager can disappear during a wait, so the loop tests this reference after each resume,
    // before it touches any member.
    const tc::Ref<FishManager> self(this);

    // The whole shot is detached before the first wait, so a platform move cannot carry along fish
    // that are still queued for their flight.
    for (const auto& f : shot)
        if (tc::Transform* t = f.Get())
            t->SetParent(nullptr, true);

    for (const auto& f : shot) {
        if (!self)
            co_return;
        tc::Transform* t = f.Get();
        if (!t)
            continue;
        auto* controller = t->gameObject().GetComponent<FishController>();
        // Kind and multiplier are copied out because the price callback runs later and should not
        // depend on the fish still existing.
        const std::string id = controller ? controller->idFish : std::string();
        const int coin = controller ? controller->multipleCoin : kNormalCoin;
        AddFishCapacity(id, coin);

        const tc::Ref<tc::GameObject> object(&t->gameObject());
        world().tweens().Move(*t, GetPosCapacityText(), kFlightSeconds).OnComplete([object] {
            if (object)
                object->SetActive(false);
        });
        // This callback uses the manager itself, so the tween is linked to it; the one above
        // captures only a checked reference to the fish.
        world()
            .tweens()
            .Scale(*t, kFlightScale, kFlightShrinkSeconds)
            .SetLink(*this)
            .OnComplete([this, id, coin] { ShowPrice(id, coin); });
        co_await tc::Wait(kFlightGap);
    }
}

void FishManager::ShowPrice(const std::string& fishId, int multipleCoin) {
    const std::optional<int> price = PriceOf(fishId, multipleCoin);
    if (!price)
        return;
    if (UIManager::Instance)
        UIManager::Instance->SpawnFloatText("+$" + std::to_string(*price),
                                            GetPosCapacityText(true));
}

void FishManager::FinisAnimFish(const EventParam& spPos) {
    // The pointer form of any_cast returns null for an empty or differently typed payload instead
    // of throwing.
    const auto* where = std::any_cast<glm::vec3>(&spPos);
    if (!where) {
        world().log().Error("FishManager: the event \"FinisAnimFish\" carries no position",
                            &gameObject());
        return;
    }
    // The handle is kept so that AcivateFish can stop the throw when a new dive begins.
    haulRoutine_ = StartRoutine(ClearFishCaroutine(*where));
}

// The position is taken by value because the routine still needs it after its waits, when the
// event's own data may be gone.
tc::Routine FishManager::ClearFishCaroutine(glm::vec3 spPos) {
    world().sound().PlayEffect(tc::sounds::kAnimationDropFish);
    tc::Random& random = world().random();
    tc::Tweens& tweens = world().tweens();
    // Indexing with a fresh size check tolerates changes to fishs_ during the waits, which could
    // invalidate an iterator.
    for (std::size_t k = 0; k < fishs_.size(); ++k) {
        tc::Transform* t = fishs_[k].Get();
        if (!t)
            continue;
        // The flight to the counter left the fish inactive and shrunk to 0.01, so it is switched
        // on and given a visible scale before the throw.
        t->gameObject().SetActive(true);
        t->SetParent(nullptr, true);
        t->SetPosition(spPos);
        t->localScale = glm::vec3(kThrowScale);

        const float a = random.Range(-2.0f, 2.0f);
        const float b = random.Range(1.0f, 6.0f);
        const float c = random.Range(-3.0f, 5.0f);
        tweens.Jump(*t, spPos + glm::vec3(a, b, c), kThrowJumpPower, 1, kThrowSeconds);
        // Shrinking runs from 0.7 to 1.2 seconds, so it starts during the one-second jump and
        // finishes just after the landing.
        tweens.Scale(*t, 0.0f, kThrowShrinkSeconds).SetDelay(kThrowShrinkDelay);
        const int turn = random.Range(90, 360);
        tweens.Rotate(*t, t->eulerAngles() + glm::vec3(0.0f, static_cast<float>(turn), 0.0f),
                      kThrowSeconds);

        // The index of the entry's first occurrence decides its wait.
        const auto first = std::find(fishs_.begin(), fishs_.end(), fishs_[k]) - fishs_.begin();
        // The gaps shorten as the haul goes on: 0.5 seconds after the first fish, 0.25 after the
        // second, 0.1 after the fifth.
        co_await tc::Wait(kThrowFirstWait / static_cast<float>(first + 1));
    }
    // Outlasts the 1.2 seconds of the last fish's tweens, so ClearFish does not destroy it in
    // mid-throw.
    co_await tc::Wait(kThrowLastWait);
    ClearFish();
}

// Sells the recorded catch and starts the count afresh. A normal and a gold fish of a 10-coin kind
// add 10 and 20, so 30 is paid in one sum.
void FishManager::ClearCapacity() {
    capacity_ = 0;
    float sum = 0.0f;
    for (const CaughtFish& c : fishIds_) {
        const std::optional<int> price = PriceOf(c.fishId, c.multipleCoin);
        if (!price) {
            world().log().Error("FishManager: a caught fish of kind \"" + tc::OnOneLine(c.fishId) +
                                    "\" sells for 0",
                                &gameObject());
            // A kind without a price adds nothing, but the rest of the catch is still paid.
            continue;
        }
        sum += static_cast<float>(*price);
    }
    if (moneyManager_)
        moneyManager_->AddMoney(sum);
    // Emptied after the payment, so a repeated call cannot sell the same fish twice.
    fishIds_.clear();
    CapacityUpgrage();
}
