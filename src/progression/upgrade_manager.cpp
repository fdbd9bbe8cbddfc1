/*
 * Runs the upgrade shop on levels held in the save: Start loads them, derives prices and earnings
 * from them, and fills the button texts. A purchase takes the price through MoneyManager first,
 * and only then raises and saves the level and refreshes the shop. Control also comes back the
 * other way, since MoneyManager calls UpdateMoney when the balance changes, so the backgrounds are
 * refreshed during a payment while the old level still stands. Buying a location additionally
 * hands over to LevelManager, which loads the scene.
 */
#include "progression/upgrade_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/data_loader_controller.h"
#include "core/number_text.h"
#include "core/sound_names.h"
#include "fish/fish_manager.h"
#include "platform/find_again.h"
#include "platform/log.h"
#include "platform/sound.h"
#include "progression/level_manager.h"
#include "progression/money_manager.h"

TC_REGISTER_COMPONENT(UpgradeManager);

void UpgradeManager::Reflect(tc::Reflector& r) {
    r.Field("activeBtn", &UpgradeManager::activeBtn);
    r.Field("disableBtn", &UpgradeManager::disableBtn);
    // Init overwrites the four levels from the store, so values set through these fields do not
    // outlast Start. lastEarningUpgrade differs: it keeps its field value as long as the store has
    // no such key.
    r.Field("levelDepth", &UpgradeManager::levelDepth);
    r.Field("levelEarning", &UpgradeManager::levelEarning);
    r.Field("levelCapacity", &UpgradeManager::levelCapacity);
    r.Field("levelLocation", &UpgradeManager::levelLocation);
    r.Field("upgradeDepth", &UpgradeManager::upgradeDepth);
    r.Field("upgradeCapacity", &UpgradeManager::upgradeCapacity);
    r.Field("upgradeEarning", &UpgradeManager::upgradeEarning);
    r.Field("newLocation", &UpgradeManager::newLocation);
    r.Field("lastEarningUpgrade", &UpgradeManager::lastEarningUpgrade);
    r.Operation("UpgradeDepth", &UpgradeManager::UpgradeDepth);
    r.Operation("UpgradeEarning", &UpgradeManager::UpgradeEarning);
    r.Operation("UpgradeCapacity", &UpgradeManager::UpgradeCapacity);
    r.Operation("UpgradeLocation", &UpgradeManager::UpgradeLocation);
    r.Operation("UpdateMoney", &UpgradeManager::UpdateMoney);
    r.NeedsInScene<FishManager>();
    r.NeedsInScene<MoneyManager>();
}

namespace {

constexpr const char* kLevelDepth = "levelDepth";
constexpr const char* kLevelEarning = "levelEarning";
constexpr const char* kLevelCapacity = "levelCapacity";
constexpr const char* kLevelLocation = "levelLocation";
constexpr const char* kLastEarningUpgrade = "lastEarningUpgrade";

constexpr int kLastLocation = UpgradeManager::kLastLocation;

// What the save may hold under the keys this shop writes (0 is a new game's level, and a
// location number of 0 reads as the first).
const Data_LoaderController::RangeRegistration kUpgradeRanges[] = {
    {kLevelDepth, {0, double(UpgradeManager::HighestUpgradeLevel())}},
    {kLevelEarning, {0, double(UpgradeManager::HighestUpgradeLevel())}},
    {kLevelCapacity, {0, double(UpgradeManager::HighestUpgradeLevel())}},
    {kLevelLocation, {0, kLastLocation}},
    {kLastEarningUpgrade, {0, std::numeric_limits<float>::max()}},
};

void SetText(const tc::Ref<tc::Text>& widget, const std::string& text) {
    if (widget)
        widget->text = text;
}

std::string Dollars(float amount) {
    return "$" + RoundedNumberText(amount);
}

}  // namespace

void UpgradeManager::Awake() {
    fishManager = world().FindObjectOfType<FishManager>();
    moneyManager = world().FindObjectOfType<MoneyManager>();
}

void UpgradeManager::Start() {
    Init();
    UpdateText();
}

// --- derived values

int UpgradeManager::HighestUpgradeLevel() {
    // The same arithmetic as the prices below; a few hundred steps at most.
    int level = 0;
    // Ends because the float price eventually overflows to infinity: 1.25^375 x 150 is about
    // 3.29e38 and still fits, 1.25^376 x 150 is about 4.11e38 and does not, so the result is 376.
    // It reads nothing but compile-time constants, which matters because the range table above
    // calls it during static initialisation.
    while (std::isfinite(std::pow(priceMultiplicator, static_cast<float>(level)) *
                         startPriceUpgrade)) {
        ++level;
    }
    return level;
}

float UpgradeManager::GetEarningInMinutes() const {
    // The stored key marks that earning was bought at least once; until then the rate is a flat 5.
    // The first purchase stores a base of 5 and raises the level to 1, giving 5 + 1.18 = 6.18 per
    // minute.
    if (!Data_LoaderController::HasKey(kLastEarningUpgrade))
        return 5.0f;
    return lastEarningUpgrade + std::pow(earnedMultiplicator, static_cast<float>(levelEarning));
}

float UpgradeManager::priceLevelDepth() const {
    return std::pow(priceMultiplicator, static_cast<float>(levelDepth)) * startPriceUpgrade;
}

float UpgradeManager::priceLevelEarning() const {
    return std::pow(priceMultiplicator, static_cast<float>(levelEarning)) * startPriceUpgrade;
}

float UpgradeManager::priceLevelCapacity() const {
    return std::pow(priceMultiplicator, static_cast<float>(levelCapacity)) * startPriceUpgrade;
}

// The exponent grows with the location number, so the price climbs far faster than that of a
// single level: location 1 uses 17, about 6,661, and location 2 uses 17.5 x 2 = 35, about 370,000.
float UpgradeManager::priceLocation() const {
    const float k = levelLocation == 1 ? 17.0f : 17.5f;
    const float exponent = k * static_cast<float>(levelLocation);
    return std::pow(priceMultiplicator, exponent) * startPriceUpgrade;
}

int UpgradeManager::LocationDepthLevel() const {
    return (levelLocation == 1 ? 12 : 15) * levelLocation;
}

// --- start-up

void UpgradeManager::Init() {
    levelCapacity = Data_LoaderController::GetInt(kLevelCapacity);
    levelEarning = Data_LoaderController::GetInt(kLevelEarning);
    levelDepth = Data_LoaderController::GetInt(kLevelDepth);

    levelLocation = Data_LoaderController::GetInt(kLevelLocation);
    // Both location formulas multiply by this number. Left at 0 they would ask for depth level 0
    // and a price of 1.25^0 x 150 = 150, so the next location would be on sale at once.
    if (levelLocation == 0)
        levelLocation = 1;
    if (levelLocation == kLastLocation && newLocation.price) {
        if (tc::Transform* button = newLocation.price->transform().parent())
            button->gameObject().SetActive(false);
    }

    if (Data_LoaderController::HasKey(kLastEarningUpgrade))
        lastEarningUpgrade = Data_LoaderController::GetFloat(kLastEarningUpgrade);

    // These calls carry no level, so they come after the fields above have been loaded.
    if (FishManager* fish = tc::FindAgainIfMissing(world(), fishManager)) {
        fish->Upgrade();
        fish->CapacityUpgrage();
    }
}

// --- shop

template <class BeforeRaise, class AfterRaise>
void UpgradeManager::BuyLevel(float price, int& level, std::string_view key,
                              BeforeRaise&& beforeRaise, AfterRaise&& afterRaise) {
    // The price was worked out by the caller at the old level, so a refused payment leaves level,
    // store and texts as they were. At the highest level the price is infinite and MinusMoney
    // refuses it, which keeps the level within the range the save accepts.
    if (!Pay(price))
        return Play(tc::sounds::kTap);
    // Must run before the level changes: the earning track needs the old level here. UpdateText
    // comes after both the raise and beforeRaise, so it shows the next price and the new rate.
    beforeRaise();
    level += 1;
    Data_LoaderController::SetInt(key, level);
    UpdateText();
    afterRaise();
    Play(tc::sounds::kUpgradeBtn);
}

void UpgradeManager::UpgradeDepth() {
    BuyLevel(
        priceLevelDepth(), levelDepth, kLevelDepth, [] {},
        [this] {
            if (fishManager)
                fishManager->Upgrade();
        });
}

void UpgradeManager::UpgradeEarning() {
    BuyLevel(
        priceLevelEarning(), levelEarning, kLevelEarning,
        [this] {
            // Folds the current rate into the base while levelEarning is still the old level. The
            // second purchase, at level 1, turns the base 5 into 5 + 1.18 = 6.18; with the level
            // then at 2 the rate is 6.18 + 1.3924, about 7.57. Raising the level first would add
            // the wrong power.
            if (Data_LoaderController::HasKey(kLastEarningUpgrade))
                lastEarningUpgrade +=
                    std::pow(earnedMultiplicator, static_cast<float>(levelEarning));
            else
                lastEarningUpgrade = 5.0f;
            Data_LoaderController::SetFloat(kLastEarningUpgrade, lastEarningUpgrade);
        },
        [] {});
}

void UpgradeManager::UpgradeCapacity() {
    BuyLevel(
        priceLevelCapacity(), levelCapacity, kLevelCapacity, [] {},
        [this] {
            if (fishManager) {
                fishManager->CapacityUpgrage();
                fishManager->Upgrade();
            }
        });
}

void UpgradeManager::UpgradeLocation() {
    if (levelDepth < LocationDepthLevel())
        return Play(tc::sounds::kTap);
    // Without the loader the next scene could never load: the money and the location number
    // would be spent on a location the player never reaches. Refuse before taking anything.
    if (!LevelManager::Instance) {
        world().log().Error(
            "UpgradeManager: no LevelManager is running, the new location cannot be loaded; "
            "nothing was bought",
            &gameObject());
        return Play(tc::sounds::kTap);
    }
    if (!Pay(priceLocation()))
        return Play(tc::sounds::kTap);
    levelLocation += 1;
    // Saved before NextLevel asks for the scene, so that an Init running after the change reads
    // the new number. LevelManager advances its own index, which counts from 0, separately.
    Data_LoaderController::SetInt(kLevelLocation, levelLocation);
    UpdateText();
    LevelManager::Instance->NextLevel();
    Play(tc::sounds::kUpgradeBtn);
}

bool UpgradeManager::Pay(float price) {
    MoneyManager* money = tc::FindAgainIfMissing(world(), moneyManager);
    // A missing MoneyManager counts as a refusal, so callers need no separate case for it.
    return money && money->MinusMoney(price);
}

void UpgradeManager::Play(std::string_view effect) {
    world().sound().PlayEffect(effect);
}

void UpgradeManager::UpdateMoney() {
    MoneyManager* money = tc::FindAgainIfMissing(world(), moneyManager);
    // Without a balance nothing is touched, isMoneyLocation included, and UpdateText goes on with
    // its previous value.
    if (!money)
        return;
    const float balance = money->GetMoney();

    auto follow = [&](ItemUpgrade& item, float price) {
        // Equality counts as affordable, matching MinusMoney, which accepts a remainder of exactly
        // zero.
        if (item.backgroundBtn)
            item.backgroundBtn->sprite = balance >= price ? activeBtn : disableBtn;
    };
    follow(upgradeCapacity, priceLevelCapacity());
    follow(upgradeDepth, priceLevelDepth());
    follow(upgradeEarning, priceLevelEarning());

    // On the new-location button the background is an overlay shown while it cannot be bought.
    if (levelDepth < LocationDepthLevel()) {
        if (newLocation.backgroundBtn)
            newLocation.backgroundBtn->SetEnabled(true);
        isMoneyLocation = false;
    } else {
        isMoneyLocation = true;
        if (newLocation.backgroundBtn)
            newLocation.backgroundBtn->SetEnabled(!(balance >= priceLocation()));
    }
}

void UpgradeManager::UpdateText() {
    // Comes first because it sets isMoneyLocation, which picks the new-location text at the end.
    // Buying depth level 12 at location 1 thus switches that button from the unlock depth to the
    // price in the same call.
    UpdateMoney();

    // The fish count and the metres below repeat the formulas of GetCapacity and GetDepthMetrs;
    // change them together.
    SetText(upgradeCapacity.paremtr, std::to_string(levelCapacity + 1) + " FISH");
    SetText(upgradeCapacity.price, Dollars(priceLevelCapacity()));

    SetText(upgradeDepth.paremtr, std::to_string(levelDepth * 10 + 10) + " M");
    SetText(upgradeDepth.price, Dollars(priceLevelDepth()));

    SetText(upgradeEarning.paremtr, Dollars(GetEarningInMinutes()) + "/min");
    SetText(upgradeEarning.price, Dollars(priceLevelEarning()));

    if (isMoneyLocation)
        SetText(newLocation.paremtr, Dollars(priceLocation()));
    else
        SetText(
            newLocation.paremtr,
            "unlock at " + std::to_string((levelLocation == 1 ? 130 : 160) * levelLocation) + "m");
}
