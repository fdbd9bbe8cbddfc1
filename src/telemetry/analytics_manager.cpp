/*
 * Each public operation turns its typed arguments into a list of named values and hands it to
 * Send, which passes it to the event service. AddLevel and Ads build the key groups that several
 * events share, and the operations append their own keys behind them. SendLevelStart and
 * SendLevelFinish then tell the progression service about the same level. Awake initialises that
 * service, and only for the instance that registers.
 */
#include "telemetry/analytics_manager.h"

#include <string>
#include <utility>

#include "platform/analytics.h"

TC_REGISTER_COMPONENT(AnalyticsManager);

namespace {

using Params = tc::AnalyticsParams;

// Builds an owned string from the view, so a value in the list does not point into the caller's
// text.
tc::AnalyticsValue Text(std::string_view text) {
    return std::string(text);
}

// The eight keys every level event starts with, in their order.
void AddLevel(Params& p, int level_number, std::string_view level_name, int level_count,
              std::string_view level_diff, int level_loop, bool level_random,
              std::string_view level_type) {
    // Keys are appended, so whatever the caller put in the list stays in front: in video_ads_watch
    // these follow the four advertising keys.
    p.emplace_back("level_number", level_number);
    p.emplace_back("level_name", Text(level_name));
    p.emplace_back("level_count", level_count);
    p.emplace_back("level_diff", Text(level_diff));
    p.emplace_back("level_loop", level_loop);
    p.emplace_back("level_random", level_random);
    p.emplace_back("level_type", Text(level_type));
}

// The four keys of the advertising events, in their order.
Params Ads(std::string_view ad_type, std::string_view placement, std::string_view result,
           std::string_view connection) {
    return {{"ad_type", Text(ad_type)},
            {"placement", Text(placement)},
            {"result", Text(result)},
            {"connection", Text(connection)}};
}

}  // namespace

void AnalyticsManager::Awake() {
    if (!RegisterFirstInstance()) {
        // One sender serves every location; a scene that brings another loses its object.
        world().Destroy(gameObject());
        // A duplicate leaves before the two calls below, so it is neither kept across scene loads
        // nor initialises the progression service a second time.
        return;
    }
    world().DontDestroyOnLoad(gameObject());
    world().analyticsProgression().Initialize();
}

void AnalyticsManager::Send(std::string_view name, const tc::AnalyticsParams& params) {
    tc::AnalyticsEvents& events = world().analyticsEvents();
    // Reporting comes first, so the send request that follows can cover this event too.
    events.ReportEvent(name, params);
    events.SendBufferNow();
}

void AnalyticsManager::SendLevelStart(int level_number, std::string_view level_name,
                                      int level_count, std::string_view level_diff, int level_loop,
                                      bool level_random, std::string_view level_type,
                                      std::string_view game_mode) {
    Params p;
    AddLevel(p, level_number, level_name, level_count, level_diff, level_loop, level_random,
             level_type);
    p.emplace_back("game_mode", Text(game_mode));
    Send("level_start", p);
    // Progression receives just the status and the level name; the number, loop and mode travel in
    // the event alone.
    world().analyticsProgression().ReportProgression(tc::ProgressionStatus::Start, level_name);
}

void AnalyticsManager::SendLevelFinish(int level_number, std::string_view level_name,
                                       int level_count, std::string_view level_diff, int level_loop,
                                       bool level_random, std::string_view level_type,
                                       std::string_view game_mode, std::string_view result,
                                       int time, int progress, int conti) {
    Params p;
    AddLevel(p, level_number, level_name, level_count, level_diff, level_loop, level_random,
             level_type);
    p.emplace_back("game_mode", Text(game_mode));
    p.emplace_back("result", Text(result));
    p.emplace_back("time", time);
    p.emplace_back("progress", progress);
    // The key is a reserved word in C++, so the parameter is named conti.
    p.emplace_back("continue", conti);
    Send("level_finish", p);
    // The comparison is case-sensitive: "win" gives Complete, while "Win" or "lose" gives Fail.
    // The event above carries the result text unchanged.
    const auto status =
        result == "win" ? tc::ProgressionStatus::Complete : tc::ProgressionStatus::Fail;
    world().analyticsProgression().ReportProgression(status, level_name);
}

void AnalyticsManager::SendAdsAvailable(std::string_view ad_type, std::string_view placement,
                                        std::string_view result, std::string_view connection) {
    Send("video_ads_available", Ads(ad_type, placement, result, connection));
}

void AnalyticsManager::SendAdsStart(std::string_view ad_type, std::string_view placement,
                                    std::string_view result, std::string_view connection) {
    Send("video_ads_started", Ads(ad_type, placement, result, connection));
}

void AnalyticsManager::SendAdsWatch(std::string_view ad_type, std::string_view placement,
                                    std::string_view result, std::string_view connection,
                                    int level_number, std::string_view level_name, int level_count,
                                    std::string_view level_diff, int level_loop, bool level_random,
                                    std::string_view level_type, std::string_view start_type) {
    // Four advertising keys, seven level keys and start_type make twelve, in that order.
    Params p = Ads(ad_type, placement, result, connection);
    AddLevel(p, level_number, level_name, level_count, level_diff, level_loop, level_random,
             level_type);
    p.emplace_back("start_type", Text(start_type));
    Send("video_ads_watch", p);
}

void AnalyticsManager::SendSkinUnlock(std::string_view skin_type, std::string_view skin_name,
                                      std::string_view skin_rarity, std::string_view unlock_type) {
    // The braced list becomes a temporary parameter list that lives until Send returns; Send takes
    // it by reference and keeps nothing itself.
    Send("skin_unlock", {{"skin_type", Text(skin_type)},
                         {"skin_name", Text(skin_name)},
                         {"skin_rarity", Text(skin_rarity)},
                         {"unlock_type", Text(unlock_type)}});
}
