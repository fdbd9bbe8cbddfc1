#pragma once
// The location's interface manager. So far it holds what the economy talks to, already final:
// the static Instance (the last one created registers) and the offline-earnings window,
// OpenOfflineEarned (shows the window, keeps the amount in earnedOffline, writes "$" and the
// rounded amount) and ConfirmOfflineEarned (pays the unrounded amount, hides the window).
// The start screen, settings, depth counter and floating texts are still to come.

#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/ui.h"

class MoneyManager;

class UIManager : public tc::Component {
  public:
    TC_COMPONENT(UIManager)

    static inline tc::Ref<UIManager> Instance;

    tc::Ref<tc::GameObject> offineEarning;  // the offline-earnings window
    tc::Ref<tc::Text> moneyEarning;         // the amount text inside it
    tc::Ref<MoneyManager> moneyManager;
    float earnedOffline = 0.0f;

    void Awake() override;

    void OpenOfflineEarned(float earning);
    void ConfirmOfflineEarned();

    static void Reflect(tc::Reflector& r) {
        r.Field("offineEarning", &UIManager::offineEarning);
        r.Field("moneyEarning", &UIManager::moneyEarning);
        r.Operation("ConfirmOfflineEarned", &UIManager::ConfirmOfflineEarned);
    }
};
