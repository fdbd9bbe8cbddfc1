#pragma once
// The four upgrade tracks (depth, earning, capacity, location), the numbers derived from them and
// the upgrade shop that buys them.
//
// The levels always come from the save store ("levelDepth", "levelEarning", "levelCapacity",
// "levelLocation", plus "lastEarningUpgrade", the running base of the earning per minute).
// Economy numbers are single-precision floats: prices are 1.25^level x 150 computed with
// std::pow(float, float); only the button texts round them, half to even.

#include <string_view>

#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/ui.h"

class FishManager;
class MoneyManager;

// The texts and background of one shop button.
struct ItemUpgrade {
    tc::Ref<tc::Text> price;           // the price of the next step
    tc::Ref<tc::Text> paremtr;         // the track's current value
    tc::Ref<tc::Image> backgroundBtn;  // the button's background

    static void Reflect(tc::Reflector& r) {
        r.Field("price", &ItemUpgrade::price);
        r.Field("paremtr", &ItemUpgrade::paremtr);
        r.Field("backgroundBtn", &ItemUpgrade::backgroundBtn);
    }
};

class UpgradeManager : public tc::Component {
  public:
    TC_COMPONENT(UpgradeManager)

    static constexpr float priceMultiplicator = 1.25f;
    static constexpr float earnedMultiplicator = 1.18f;
    static constexpr float startPriceUpgrade = 150.0f;
    // The location after which no further one is offered.
    static constexpr int kLastLocation = 4;
    // The highest level an upgrade can reach: the first level whose price no balance can hold
    // (the price of the next level is no longer a finite float), worked out from the prices
    // above. The save check refuses any level beyond it.
    static int HighestUpgradeLevel();

    using Sprite = decltype(tc::Image::sprite);

    Sprite activeBtn{};   // background of an affordable upgrade
    Sprite disableBtn{};  // background of one the player cannot afford
    int levelDepth = 0;
    int levelEarning = 0;
    int levelCapacity = 0;
    int levelLocation = 0;  // the current location's number, from 1
    ItemUpgrade upgradeDepth;
    ItemUpgrade upgradeCapacity;
    ItemUpgrade upgradeEarning;
    ItemUpgrade newLocation;
    float lastEarningUpgrade = 5.0f;
    tc::Ref<FishManager> fishManager;
    tc::Ref<MoneyManager> moneyManager;
    bool isMoneyLocation = false;  // the new-location button shows a price, not the unlock depth

    void Awake() override;
    void Start() override;

    int GetLevelDepth() const { return levelDepth; }
    int GetLevelEarning() const { return levelEarning; }
    int GetLevelCapacity() const { return levelCapacity; }
    // How many fish the catch holds.
    int GetCapacity() const { return levelCapacity + 1; }
    // The fish count of a dive at this depth level.
    int GetVolumeFish() const { return levelDepth * 3 + 5; }
    // The dive depth in metres.
    int GetDepthMetrs() const { return levelDepth * 10 + 10; }
    // Money earned per minute while the game is away.
    float GetEarningInMinutes() const;

    // Shop buttons.
    void UpgradeDepth();
    void UpgradeEarning();
    void UpgradeCapacity();
    void UpgradeLocation();
    // Lets the button backgrounds follow the balance.
    void UpdateMoney();

    // In the .cpp, where the types it looks up in the scene are complete.
    static void Reflect(tc::Reflector& r);

  private:
    float priceLevelDepth() const;
    float priceLevelEarning() const;
    float priceLevelCapacity() const;
    float priceLocation() const;
    // The depth level the next location needs.
    int LocationDepthLevel() const;

    void Init();
    void UpdateText();
    // Takes a price off the balance; false when it cannot be paid.
    bool Pay(float price);
    void Play(std::string_view effect);
    // One level bought in the shop: the price is paid (a tap sounds when it cannot be), then
    // `beforeRaise`, `level` up by one and saved under `key`, the shop's texts, `afterRaise`,
    // and the purchase sounds.
    template <class BeforeRaise, class AfterRaise>
    void BuyLevel(float price, int& level, std::string_view key, BeforeRaise&& beforeRaise,
                  AfterRaise&& afterRaise);
};
