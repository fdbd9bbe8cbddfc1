#pragma once
// The player's money: the balance (store key "money", saved on every change), the money text,
// and the offline earnings offered when the game comes back after more than a minute away.
//
// "gameTime" holds the local date and time, as "MM/dd/yyyy HH:mm:ss", at which the game last lost
// focus or quit. On regaining focus the time away, floored at one minute and capped at six hours,
// is paid at the earning per minute, but only once the player confirms the offline window.

#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/ui.h"

class UpgradeManager;

class MoneyManager : public tc::Component {
  public:
    TC_COMPONENT(MoneyManager)

    tc::Ref<UpgradeManager> upgradeManager;
    tc::Ref<tc::Text> moneTxt;  // the money display; its parent object is the money panel
    float money = 0.0f;

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    void AddMoney(float amount);
    // Takes `amount` off the balance when what is left is not negative; otherwise (including a
    // result that is not a number) changes nothing and returns false.
    bool MinusMoney(float amount);
    float GetMoney() const { return money; }
    void ActivateMoneyText();
    void DiactivateMoneyText();

    // In the .cpp, where the types it looks up in the scene are complete.
    static void Reflect(tc::Reflector& r);

  private:
    void UpdateText();
    void CheckEarndeOffline();
    void StoreGameTime();
    void SetPanelActive(bool active);
};
