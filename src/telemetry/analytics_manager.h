#pragma once
// The game's sender of analytics events to the event service and the progression service.
//
// The first AnalyticsManager created registers in Instance, survives scene loads and initialises
// the progression client; one created while that one lives destroys its own object at once.
// Every operation builds its parameters in a fixed key order, reports the event and asks the
// event service to send its buffer at once. The level operations also report progression: a
// start, and a complete for the result "win" (exactly) or a fail for any other result.

#include <string_view>

#include "platform/analytics.h"
#include "platform/instance.h"
#include "platform/reflect.h"
#include "platform/scene.h"

class AnalyticsManager : public tc::Component, public tc::RegisteredInstance<AnalyticsManager> {
  public:
    TC_COMPONENT(AnalyticsManager)

    void Awake() override;

    void SendLevelStart(int level_number, std::string_view level_name, int level_count,
                        std::string_view level_diff, int level_loop, bool level_random,
                        std::string_view level_type, std::string_view game_mode);
    void SendLevelFinish(int level_number, std::string_view level_name, int level_count,
                         std::string_view level_diff, int level_loop, bool level_random,
                         std::string_view level_type, std::string_view game_mode,
                         std::string_view result, int time, int progress, int conti);
    void SendAdsAvailable(std::string_view ad_type, std::string_view placement,
                          std::string_view result, std::string_view connection);
    void SendAdsStart(std::string_view ad_type, std::string_view placement, std::string_view result,
                      std::string_view connection);
    void SendAdsWatch(std::string_view ad_type, std::string_view placement, std::string_view result,
                      std::string_view connection, int level_number, std::string_view level_name,
                      int level_count, std::string_view level_diff, int level_loop,
                      bool level_random, std::string_view level_type, std::string_view start_type);
    void SendSkinUnlock(std::string_view skin_type, std::string_view skin_name,
                        std::string_view skin_rarity, std::string_view unlock_type);

    static void Reflect(tc::Reflector&) {}

  private:
    // Reports one event and asks the event service to send its buffer at once.
    void Send(std::string_view name, const tc::AnalyticsParams& params);
};
