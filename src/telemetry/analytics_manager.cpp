#include "telemetry/analytics_manager.h"

TC_REGISTER_COMPONENT(AnalyticsManager);

void AnalyticsManager::Awake() {}

void AnalyticsManager::SendLevelStart(int, std::string_view, int, std::string_view, int, bool,
                                      std::string_view, std::string_view) {}
void AnalyticsManager::SendLevelFinish(int, std::string_view, int, std::string_view, int, bool,
                                       std::string_view, std::string_view, std::string_view, int,
                                       int, int) {}
void AnalyticsManager::SendAdsAvailable(std::string_view, std::string_view, std::string_view,
                                        std::string_view) {}
void AnalyticsManager::SendAdsStart(std::string_view, std::string_view, std::string_view,
                                    std::string_view) {}
void AnalyticsManager::SendAdsWatch(std::string_view, std::string_view, std::string_view,
                                    std::string_view, int, std::string_view, int, std::string_view,
                                    int, bool, std::string_view, std::string_view) {}
void AnalyticsManager::SendSkinUnlock(std::string_view, std::string_view, std::string_view,
                                      std::string_view) {}
