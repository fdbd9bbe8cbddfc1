/*
 * Keeps the balance in step with the save and the screen: a sum added or taken sets the field, is
 * written to the store, then refreshes the money text and, through UpgradeManager::UpdateMoney,
 * the shop buttons. Start either restores the stored balance or pays out the starting sum. Losing
 * focus or quitting stamps the clock; regaining focus turns the time since that stamp into an
 * offer handed to UIManager, and the balance itself stays untouched by that step.
 */
#include "progression/money_manager.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/data_loader_controller.h"
#include "core/number_text.h"
#include "platform/clock.h"
#include "platform/find_again.h"
#include "platform/log.h"
#include "progression/upgrade_manager.h"
#include "ui/ui_manager.h"

TC_REGISTER_COMPONENT(MoneyManager);

void MoneyManager::Reflect(tc::Reflector& r) {
    r.Field("moneTxt", &MoneyManager::moneTxt).Needed();
    r.Field("money", &MoneyManager::money);
    r.NeedsInScene<UpgradeManager>();
}

namespace {
constexpr const char* kMoneyKey = "money";
constexpr const char* kGameTimeKey = "gameTime";
// The balance never goes below zero (MinusMoney refuses) and is always a finite float.
const Data_LoaderController::RangeRegistration kMoneyRange{kMoneyKey,
                                                           {0, std::numeric_limits<float>::max()}};
constexpr float kNewGameMoney = 110.0f;
constexpr int kTargetFrameRate = 60;
}  // namespace

void MoneyManager::Awake() {
    upgradeManager = world().FindObjectOfType<UpgradeManager>();
    world().SetTargetFrameRate(kTargetFrameRate);
}

// The starting sum goes through AddMoney, which stores it, so the next start finds the key and
// restores the balance instead. Both paths end in UpdateText, which brings the shop buttons up to
// date even if UpgradeManager's Start ran first and saw a balance not yet loaded.
void MoneyManager::Start() {
    if (!Data_LoaderController::HasKey(kMoneyKey)) {
        AddMoney(kNewGameMoney);
        return;
    }
    money = Data_LoaderController::GetFloat(kMoneyKey);
    UpdateText();
}

void MoneyManager::AddMoney(float amount) {
    const float result = money + amount;
    // A balance that is not a finite number would be saved and could never be spent again.
    if (!std::isfinite(result)) {
        world().log().Error("MoneyManager: AddMoney(" + RoundedNumberText(amount) +
                                ") would make the balance not a finite number; ignored",
                            &gameObject());
        return;
    }
    money = result;
    Data_LoaderController::SetFloat(kMoneyKey, money);
    UpdateText();
}

bool MoneyManager::MinusMoney(float amount) {
    const float result = money - amount;
    // The negated comparison also refuses a NaN, for which every ordering test is false. With 110
    // in hand a price of 150 leaves -40 and is refused; 150 against 150 leaves 0 and passes; an
    // infinite price leaves minus infinity and is refused.
    if (!(result >= 0.0f) || !std::isfinite(result))
        return false;
    money = result;
    Data_LoaderController::SetFloat(kMoneyKey, money);
    UpdateText();
    return true;
}

void MoneyManager::ActivateMoneyText() {
    SetPanelActive(true);
}
void MoneyManager::DiactivateMoneyText() {
    SetPanelActive(false);
}

void MoneyManager::SetPanelActive(bool active) {
    if (!moneTxt)
        return;
    if (tc::Transform* panel = moneTxt->transform().parent())
        panel->gameObject().SetActive(active);
}

void MoneyManager::UpdateText() {
    if (moneTxt)
        moneTxt->text = "$" + RoundedNumberText(money);
    if (upgradeManager)
        upgradeManager->UpdateMoney();
}

void MoneyManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        StoreGameTime();
        return;
    }
    world().log().Debug(Data_LoaderController::GetString(kGameTimeKey), &gameObject());
    CheckEarndeOffline();
}

void MoneyManager::OnApplicationQuit() {
    StoreGameTime();
}

void MoneyManager::StoreGameTime() {
    Data_LoaderController::SetString(kGameTimeKey, world().clock().Now().ToText());
}

void MoneyManager::CheckEarndeOffline() {
    if (!Data_LoaderController::HasKey(kGameTimeKey))
        return;
    const std::string stored = Data_LoaderController::GetString(kGameTimeKey);
    const std::optional<tc::LocalDateTime> left = tc::LocalDateTime::Parse(stored);
    if (!left) {
        world().log().Error("MoneyManager: stored \"gameTime\" \"" + stored +
                                "\" is not a date and time (MM/dd/yyyy HH:mm:ss); no offline "
                                "earnings this time",
                            &gameObject());
        return;
    }

    const tc::TimeSpan away = world().clock().Now() - *left;
    if (!(away.TotalMinutes() > 1.0))
        return;  // a minute or less, or the clock was put back

    UpgradeManager* upgrades = tc::FindAgainIfMissing(world(), upgradeManager);
    if (!upgrades) {
        world().log().Error(
            "MoneyManager: no UpgradeManager in the scene, offline earnings cannot "
            "be worked out",
            &gameObject());
        return;
    }
    const float perMinute = upgrades->GetEarningInMinutes();

    // Both branches give sixty times the payout, divided out below. At 5 per minute, ten minutes
    // away give 5 x 600 / 60 = 50, and six hours or more give 5 x 21600 / 60 = 1800.
    float amount;
    if (away.TotalHours() >= 6.0)
        amount = perMinute * 60.0f * 60.0f * 6.0f;
    else
        amount = perMinute * static_cast<float>(away.TotalSeconds());
    amount = amount / 60.0f;

    if (amount > 0.0f && UIManager::Instance)
        UIManager::Instance->OpenOfflineEarned(amount);
}
