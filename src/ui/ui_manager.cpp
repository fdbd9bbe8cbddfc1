#include "ui/ui_manager.h"

#include "core/number_text.h"
#include "progression/money_manager.h"

TC_REGISTER_COMPONENT(UIManager);

void UIManager::Awake() {
    Instance = this;
    moneyManager = world().FindObjectOfType<MoneyManager>();
}

void UIManager::Start() {}
void UIManager::Update() {}

void UIManager::OpenOfflineEarned(float earning) {
    if (offineEarning)
        offineEarning->SetActive(true);
    earnedOffline = earning;
    if (moneyEarning)
        moneyEarning->text = "$" + RoundedNumberText(earning);
}

void UIManager::ConfirmOfflineEarned() {
    if (!moneyManager)
        moneyManager = world().FindObjectOfType<MoneyManager>();
    if (moneyManager)
        moneyManager->AddMoney(earnedOffline);
    if (offineEarning)
        offineEarning->SetActive(false);
}

void UIManager::DisableStartScreen() {}
void UIManager::ActivateStartScreen() {}
void UIManager::ActivateDepthAnimation() {}
void UIManager::OpenSetting() {}
void UIManager::SoundSetting() {}
void UIManager::MusicSetting() {}
void UIManager::VibroSetting() {}
void UIManager::IsPointerOverUIObject() {}
void UIManager::SpawnFloatText(const std::string&, const glm::vec3&) {}
