#include "app/bot/bot_player.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ui/simulated_input.h"
#include "engine/world/engine_world.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace tc::app::bot {

namespace {

// Frames a tapped purchase has to show in the levels before the bot stops waiting for it.
constexpr int kPurchaseFrames = 10;

int LevelSum(const Screen& s) {
    return s.levelDepth + s.levelCapacity + s.levelEarning + s.levelLocation;
}

bool InsideScreen(glm::vec2 p, glm::vec2 size) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < size.x && p.y < size.y;
}

// The object hit, or one above it, is a fish.
bool IsFish(const Transform* t) {
    for (; t; t = t->parent())
        if (t->gameObject().CompareTag("Fish"))
            return true;
    return false;
}

}  // namespace

// Where to press so that the spear, which flies from `spear` towards the point the press's ray
// meets, passes through `target`. The harpoon is not at the camera: pressing on the target's own
// image sends the spear to whatever the ray meets behind it, off to one side. So the aim is moved
// out along the line from the spear through the target until it lies on what the ray meets there
// (a few corrections settle it). Nothing when something other than a fish stands in front of the
// target, or the target is behind the camera.
std::optional<glm::vec2> BotPlayer::AimPoint(const Camera& cam, glm::vec3 spear, glm::vec3 target) {
    const CameraView view = cam.view();
    const glm::vec3 forward = view.forward();
    auto depth = [&](glm::vec3 p) { return glm::dot(p - view.position, forward); };
    const float targetDepth = depth(target);
    const float along = depth(target) - depth(spear);
    glm::vec3 aim = target;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 p = view.WorldToScreenPoint(aim);
        if (p.z <= view.nearClipPlane)
            return std::nullopt;
        RaycastHit hit;
        if (!world_.physics().Raycast(view.ScreenPointToRay({p.x, p.y}), hit) ||
            IsFish(hit.transform))
            return glm::vec2{p.x, p.y};
        const float hitDepth = depth(hit.point);
        if (hitDepth < targetDepth - 0.5f)
            return std::nullopt;  // a rock or a wall in front of the fish
        if (std::abs(along) < 1e-3f || std::abs(hitDepth - depth(aim)) < 0.05f)
            return glm::vec2{p.x, p.y};
        aim = spear + (target - spear) * ((hitDepth - depth(spear)) / along);
    }
    const glm::vec3 p = view.WorldToScreenPoint(aim);
    return glm::vec2{p.x, p.y};
}

BotPlayer::BotPlayer(EngineWorld& world, SimulatedInput& input, BotEvents events)
    : world_(world), input_(input), events_(std::move(events)) {}

void BotPlayer::Look() {
    screen_ = reader_.Read(world_, input_.screenSize());
    Follow(screen_);
}

void BotPlayer::Move() {
    if (input_.HasPending() || input_.GetMouseButton()) {
        settle_ = kSettleFrames;  // the tap is still going through
        return;
    }
    if (settle_ > 0) {
        --settle_;
        return;
    }
    Act(screen_);
}

void BotPlayer::Tap(glm::vec2 point, const std::string& why) {
    world_.log().Debug("bot: tap at (" + std::to_string(static_cast<int>(point.x)) + ", " +
                       std::to_string(static_cast<int>(point.y)) + ") to " + why + "; it sees " +
                       Describe());
    input_.Tap(point);
    settle_ = kSettleFrames;
}

// Follows what happened since the last look: locations reached, windows confirmed, purchases
// that went through, the dive's rooms, shots and catch, and the dive's end.
void BotPlayer::Follow(const Screen& s) {
    summary_.simulatedSeconds = s.time;
    if (!s.location)
        return;
    FollowLocation(s);
    FollowOfflineWindow(s);
    FollowPurchase(s);
    if (s.diving && !diving_)
        BeginDive(s);
    if (!diving_)
        return;
    FollowDive(s);
    if (!s.diving)
        EndDive(s);
}

void BotPlayer::FollowLocation(const Screen& s) {
    if (s.scene == scene_ || s.levelLocation < 1)
        return;
    scene_ = s.scene;
    LocationReached reached{s.scene, s.levelLocation, s.time, summary_.dives};
    summary_.locations.push_back(reached);
    lastProgress_ = s.time;
    if (events_.locationReached)
        events_.locationReached(reached);
}

void BotPlayer::FollowOfflineWindow(const Screen& s) {
    if (!offlineMoneyBefore_ || s.offlineShown)
        return;
    const float earned = s.money - *offlineMoneyBefore_;
    offlineMoneyBefore_.reset();
    summary_.offlineEarned += earned;
    summary_.moneyEarned += earned;
    lastProgress_ = s.time;
    if (events_.offlineConfirmed)
        events_.offlineConfirmed(offlineShownAmount_, earned, s.time);
}

void BotPlayer::FollowPurchase(const Screen& s) {
    if (!purchase_)
        return;
    if (s.scene != purchase_->scene || LevelSum(s) != purchase_->levelsBefore) {
        bought_.emplace_back(TrackName(purchase_->track));
        ++summary_.upgradesBought;
        lastProgress_ = s.time;
        purchase_.reset();
    } else if (--purchase_->framesLeft <= 0) {
        purchase_.reset();  // refused after all; the shop is judged afresh
    }
}

void BotPlayer::BeginDive(const Screen& s) {
    diving_ = true;
    dive_ = DiveRecord{};
    dive_.location = s.scene;
    dive_.rooms = 1;
    dive_.bought = std::move(bought_);
    bought_.clear();
    moneyAtStart_ = s.money;
    locked_ = false;
    spearFlying_ = false;
    lastSighting_ = s.time;
    tracker_.Clear();
    if (events_.diveStarted)
        events_.diveStarted(s.diveCount);
}

void BotPlayer::FollowDive(const Screen& s) {
    if (s.harpoonLocked && !locked_)
        ++dive_.rooms;
    locked_ = s.harpoonLocked;

    if (s.spearFlying && !spearFlying_) {
        ++dive_.shots;
        shotHit_ = false;
    }
    if (s.spearCarrying)
        shotHit_ = true;
    if (!s.spearFlying && spearFlying_ && !s.spearCarrying && !shotHit_)
        ++dive_.misses;
    spearFlying_ = s.spearFlying;

    // The catch record empties at the sale, so the dive keeps the most it has seen.
    if (s.caught >= dive_.fish) {
        dive_.fish = s.caught;
        dive_.gold = s.caughtGold;
        dive_.diamond = s.caughtDiamond;
    }
    tracker_.Observe(s.fish, s.time);
}

void BotPlayer::EndDive(const Screen& s) {
    diving_ = false;
    dive_.dive = s.diveCount;
    dive_.coins = s.money - moneyAtStart_;
    dive_.balance = s.money;
    dive_.levelDepth = s.levelDepth;
    dive_.levelCapacity = s.levelCapacity;
    dive_.levelEarning = s.levelEarning;
    dive_.seconds = s.time;
    ++summary_.dives;
    summary_.moneyEarned += dive_.coins;
    summary_.shots += dive_.shots;
    summary_.misses += dive_.misses;
    lastProgress_ = s.time;
    if (events_.diveEnded)
        events_.diveEnded(dive_);
}

void BotPlayer::Act(const Screen& s) {
    if (!s.location)
        return;
    if (s.offlineShown) {
        if (s.offlineConfirm && !offlineMoneyBefore_) {
            offlineMoneyBefore_ = s.money;
            offlineShownAmount_ = s.offlineAmount.value_or(0.0f);
            Tap(*s.offlineConfirm, "confirm the offline earnings");
        }
        return;
    }
    if (purchase_)
        return;  // wait for the shop to answer
    if (!s.diving) {
        // On the ship the start screen is up (a scene without a diver has no dive at all, so
        // its player never leaves the ship).
        if ((!s.startScreenShown && s.diveAvailable) || !s.shopWritten)
            return;
        if (shopping_ && Shop(s))
            return;
        Dive(s);
        return;
    }
    if (s.underWater && !s.harpoonLocked && !s.spearFlying && !s.spearCarrying)
        Aim(s);
}

bool BotPlayer::Shop(const Screen& s) {
    const ShopButton* pick = nullptr;
    if (const ShopButton* location = s.button(Track::Location);
        location && location->shown && location->unlocked) {
        // Deep enough for the next location: everything goes into it.
        if (!location->affordable)
            return false;
        pick = location;
    } else {
        for (Track t : {Track::Depth, Track::Capacity}) {
            const ShopButton* b = s.button(t);
            if (!b || !b->shown || !b->affordable || !b->price)
                continue;
            if (!pick || *b->price < *pick->price)
                pick = b;
        }
    }
    if (!pick)
        return false;
    purchase_ = Purchase{pick->track, LevelSum(s), s.scene, kPurchaseFrames};
    Tap(pick->point, std::string("buy ") + TrackName(pick->track));
    return true;
}

bool BotPlayer::Dive(const Screen& s) {
    if (!s.diveAvailable)
        return false;
    std::optional<glm::vec2> open = FindOpenPoint(world_, input_.screenSize());
    if (!open)
        return false;
    Tap(*open, "dive");
    return true;
}

bool BotPlayer::Aim(const Screen& s) {
    Camera* cam = s.camera;
    if (!cam)
        return false;
    const glm::vec2 size = input_.screenSize();
    const float frame = 1.0f / 60.0f;

    // Nearest fish first: it is the one the spear meets first.
    std::vector<const FishSighting*> order;
    for (const FishSighting& f : s.fish)
        order.push_back(&f);
    std::stable_sort(order.begin(), order.end(), [](const FishSighting* a, const FishSighting* b) {
        return a->depth < b->depth;
    });

    for (const FishSighting* f : order) {
        // The spear leaves after the press is seen (next frame) and the fire delay, then flies
        // at its speed: lead the fish by that time, worked out twice so the distance settles.
        glm::vec3 lead = f->position;
        for (int i = 0; i < 2; ++i) {
            const float flight =
                s.spearSpeed > 0.0f ? glm::length(lead - s.spearPosition) / s.spearSpeed : 0.0f;
            lead = tracker_.Predict(*f, frame + s.fireDelay + flight);
        }
        std::optional<glm::vec2> point = AimPoint(*cam, s.spearPosition, lead);
        if (!point || !InsideScreen(*point, size) || !IsOpenPoint(world_, *point))
            continue;
        lastSighting_ = s.time;
        Tap(*point, "spear a fish");
        return true;
    }
    if (s.time - lastSighting_ >= kBlindShotAfter) {
        if (std::optional<glm::vec2> open = FindOpenPoint(world_, size)) {
            lastSighting_ = s.time;
            Tap(*open, "fire with no fish in sight");
            return true;
        }
    }
    return false;
}

std::string BotPlayer::Describe() const {
    const Screen& s = screen_;
    std::string out = "scene " + (s.scene.empty() ? std::string("(none)") : s.scene);
    if (!s.location)
        return out + ", no location interface";
    out += s.offlineShown ? ", offline window shown" : "";
    out += s.startScreenShown ? ", start screen shown" : ", no start screen";
    out += s.diveAvailable ? "" : ", no diver or harpoon in the scene";
    out += s.diving ? ", diving" : ", on the ship";
    out += s.underWater ? ", under water" : "";
    out += s.harpoonLocked ? ", harpoon locked" : "";
    out += s.spearFlying ? ", spear flying" : "";
    out += s.spearCarrying ? ", spear carrying fish" : "";
    out += ", " + std::to_string(s.fish.size()) + " fish in sight";
    for (const ShopButton& b : s.shop) {
        out += std::string(", ") + TrackName(b.track) + (b.shown ? "" : " hidden") +
               (b.affordable ? " affordable" : "") + (b.unlocked ? "" : " locked");
        if (b.price)
            out += " $" + std::to_string(static_cast<long long>(*b.price));
    }
    return out;
}

}  // namespace tc::app::bot
