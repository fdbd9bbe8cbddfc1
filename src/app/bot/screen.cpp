#include "app/bot/screen.h"

#include <array>
#include <string_view>

#include "app/bot/screen_dive.h"
#include "core/value_text.h"
#include "dive/diver.h"
#include "dive/harpoon_controller.h"
#include "engine/world/engine_world.h"
#include "fish/fish_manager.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "progression/money_manager.h"
#include "progression/upgrade_manager.h"
#include "ui/ui_manager.h"

namespace tc::app::bot {

namespace {

// The enabled, interactable button a press on `obj` reaches: on it or the nearest above it.
Button* ButtonAbove(GameObject* obj) {
    for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
        if (auto* b = t->gameObject().GetComponent<Button>(); b && b->isActiveAndEnabled())
            return b->interactable ? b : nullptr;
    }
    return nullptr;
}

// A price as the shop shows it, "$188"; nothing for any other text ("unlock at 130m").
std::optional<float> ShownPrice(const Ref<Text>& text) {
    if (!text || text->text.size() < 2 || text->text[0] != '$')
        return std::nullopt;
    return ParseFloatText(std::string_view(text->text).substr(1));
}

// Where a press reaches `button` through its own rectangle: the middle, else a point inside
// near a corner (something small may lie over the middle); nothing when it is covered.
std::optional<glm::vec2> PressPoint(EngineWorld& world, Button& button) {
    auto* rect = button.gameObject().GetComponent<RectTransform>();
    if (!rect)
        return std::nullopt;
    const Rect r = rect->screenRect();
    static constexpr std::array<glm::vec2, 5> kSpots{
        glm::vec2{0.5f, 0.5f}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f}};
    for (glm::vec2 spot : kSpots) {
        const glm::vec2 p = r.min + r.size() * spot;
        if (ButtonAbove(world.ui().RaycastTopmost(p)) == &button)
            return p;
    }
    return std::nullopt;
}

ShopButton ReadTrack(EngineWorld& world, Track track, const ItemUpgrade& item,
                     const UpgradeManager& shop) {
    ShopButton b;
    b.track = track;
    if (!item.backgroundBtn)
        return b;
    GameObject& background = item.backgroundBtn->gameObject();
    Button* button = ButtonAbove(&background);
    if (!button || !background.activeInHierarchy())
        return b;
    if (std::optional<glm::vec2> p = PressPoint(world, *button)) {
        b.shown = true;
        b.point = *p;
    }
    if (track == Track::Location) {
        // The location's price stands where the other buttons show their level, and the
        // background is an overlay, shown while the purchase is not possible.
        b.price = ShownPrice(item.paremtr);
        b.unlocked = b.price.has_value();
        b.affordable = b.unlocked && !item.backgroundBtn->enabled();
    } else {
        b.price = ShownPrice(item.price);
        b.affordable = item.backgroundBtn->sprite == shop.activeBtn;
    }
    return b;
}

}  // namespace

const char* TrackName(Track t) {
    switch (t) {
        case Track::Location:
            return "location";
        case Track::Depth:
            return "depth";
        case Track::Capacity:
            return "capacity";
        case Track::Earning:
            return "earning";
    }
    return "?";
}

const ShopButton* Screen::button(Track t) const {
    for (const ShopButton& b : shop)
        if (b.track == t)
            return &b;
    return nullptr;
}

bool IsOpenPoint(EngineWorld& world, glm::vec2 point) {
    return ButtonAbove(world.ui().RaycastTopmost(point)) == nullptr;
}

std::optional<glm::vec2> FindOpenPoint(EngineWorld& world, glm::vec2 screenSize) {
    // The middle of the screen first, then rings of points further out.
    static constexpr std::array<glm::vec2, 9> kSpots{
        glm::vec2{0.5f, 0.5f}, {0.5f, 0.6f}, {0.5f, 0.4f}, {0.3f, 0.5f}, {0.7f, 0.5f},
        {0.5f, 0.7f},          {0.5f, 0.3f}, {0.2f, 0.8f}, {0.8f, 0.2f}};
    for (glm::vec2 spot : kSpots) {
        const glm::vec2 p = screenSize * spot;
        if (IsOpenPoint(world, p))
            return p;
    }
    return std::nullopt;
}

ScreenReader::ScreenReader() = default;
ScreenReader::~ScreenReader() = default;

void ScreenReader::FindParts(EngineWorld& world) {
    scenesLoaded_ = world.scenesLoaded();
    shop_ = world.FindObjectOfType<UpgradeManager>();
    money_ = world.FindObjectOfType<MoneyManager>();
    diver_ = world.FindObjectOfType<Diver>();
    // The harpoon lives on the underwater rig, which is hidden while the diver is on the ship.
    harpoon_ = world.FindObjectOfType<HarpoonController>(true);
    catches_ = world.FindObjectOfType<FishManager>();
    camera_ = world.cameras().main();
}

Screen ScreenReader::Read(EngineWorld& world, glm::vec2 screenSize) {
    Screen s;
    s.scene = std::string(world.ActiveSceneName());
    s.time = world.time();

    if (world.scenesLoaded() != scenesLoaded_ || !shop_ || !money_ || !diver_ || !harpoon_ ||
        !catches_ || !camera_)
        FindParts(world);
    UpgradeManager* shop = shop_.Get();
    MoneyManager* money = money_.Get();
    UIManager* ui = UIManager::Instance.Get();
    s.location = shop && money && ui;
    if (!s.location)
        return s;

    s.money = money->money;
    s.levelDepth = shop->levelDepth;
    s.levelCapacity = shop->levelCapacity;
    s.levelEarning = shop->levelEarning;
    s.levelLocation = shop->levelLocation;

    if (ui->offineEarning && ui->offineEarning->activeInHierarchy()) {
        s.offlineShown = true;
        s.offlineAmount = ShownPrice(ui->moneyEarning);
        if (auto* confirm = ui->offineEarning->GetComponentInChildren<Button>())
            s.offlineConfirm = PressPoint(world, *confirm);
    }
    s.startScreenShown = ui->startScreen && ui->startScreen->activeInHierarchy();

    s.shop = {ReadTrack(world, Track::Location, shop->newLocation, *shop),
              ReadTrack(world, Track::Depth, shop->upgradeDepth, *shop),
              ReadTrack(world, Track::Capacity, shop->upgradeCapacity, *shop),
              ReadTrack(world, Track::Earning, shop->upgradeEarning, *shop)};

    s.shopWritten = shop->upgradeDepth.price && !shop->upgradeDepth.price->text.empty();

    s.camera = camera_.Get();
    if (diver_ && harpoon_ && catches_)
        ReadDive(world, screenSize, *diver_.Get(), *harpoon_.Get(), *catches_.Get(), s);
    return s;
}

}  // namespace tc::app::bot
