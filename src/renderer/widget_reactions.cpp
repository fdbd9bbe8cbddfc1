// Implements the widget reactions: pop on change, count up with the gain, shake when refused.
#include "renderer/widget_reactions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/feedback_looks.h"
#include "platform/scene.h"

namespace tc::renderer {

namespace {

constexpr float kGainSeconds = 1.6f;  // how long the gain stays below a counted number

std::string Whole(double v) {
    return std::to_string(static_cast<long long>(std::llround(v)));
}

}  // namespace

// Takes the first run of digits: "$124 each" gives "$", 124 and " each". The outputs are also
// written for a rejected "1.5K" (1 and ".5K"), so they count only when the result is true.
bool SplitNumber(const std::string& text, std::string& prefix, double& number,
                 std::string& suffix) {
    std::size_t begin = 0;
    while (begin < text.size() && !std::isdigit(static_cast<unsigned char>(text[begin])))
        ++begin;
    if (begin == text.size())
        return false;
    std::size_t end = begin;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (end - begin > 15)
        return false;  // beyond what a double holds exactly: shown as it is
    prefix = text.substr(0, begin);
    number = std::stod(text.substr(begin, end - begin));
    suffix = text.substr(end);
    // A decimal or abbreviated number ("1.5K") is not counted: it is shown as it stands.
    return suffix.empty() ||
           !(suffix[0] == '.' || std::isalpha(static_cast<unsigned char>(suffix[0])));
}

// Unlike SplitNumber this accepts "1.5K", as 1. `number` is left alone on false.
bool FirstNumber(const std::string& text, double& number) {
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const auto begin = std::find_if(text.begin(), text.end(), digit);
    const auto end = std::find_if_not(begin, text.end(), digit);
    if (begin == end || end - begin > 15)
        return false;
    number = std::stod(std::string(begin, end));
    return true;
}

Reaction WidgetReactions::React(GameObject& obj, const LookReaction& look, const std::string& text,
                                bool refused, bool pressed, float time) {
    State& s = states_[&obj];
    // An address can be used again by a later object, so the entry holds only while its Ref still
    // leads to this one; otherwise, as for a new entry, all reactions start from their defaults.
    if (s.owner.Get() != &obj) {
        s = State();
        s.owner = Ref<GameObject>(&obj);
    }
    // The first text is only remembered, so a widget does not pop merely by appearing.
    if (!s.seen) {
        s.seen = true;
        s.lastText = text;
    } else if (text != s.lastText) {
        s.changedAt = time;
        std::string prefixOld, suffixOld, prefixNew, suffixNew;
        double before = 0.0, after = 0.0;
        // Only growth between equal surroundings counts up: "$100" to "$150" does, while "$150" to
        // "$100" or "100 m" to "$150" just pops.
        if (look.countUp && SplitNumber(s.lastText, prefixOld, before, suffixOld) &&
            SplitNumber(text, prefixNew, after, suffixNew) && prefixOld == prefixNew &&
            suffixOld == suffixNew && after > before) {
            // A count still running goes on from where it shows now.
            const float t = (time - s.countedAt) / look.seconds;
            s.from = t < 1.0f ? s.from + (s.to - s.from) * t : before;
            s.to = after;
            s.countedAt = time;
            s.prefix = prefixNew;
            s.suffix = suffixNew;
        }
        s.lastText = text;
    }
    if (pressed && refused && look.shake > 0.0f)
        s.shookAt = time;

    Reaction r;
    // Start times begin at -1e9, which puts this ratio and those below far past 1 until their
    // event happens.
    const float changed = (time - s.changedAt) / look.seconds;
    // The pop is largest at once and dies away by the square: with pop 0.2, halfway through gives
    // 1 + 0.2 * 0.25 = 1.05.
    if (look.pop > 0.0f && changed >= 0.0f && changed < 1.0f)
        r.scale = 1.0f + look.pop * (1.0f - changed) * (1.0f - changed);
    // Three full swings whose width shrinks evenly to nothing.
    const float shook = (time - s.shookAt) / look.seconds;
    if (shook >= 0.0f && shook < 1.0f)
        r.shift.x = look.shake * std::sin(shook * 6.2831853f * 3.0f) * (1.0f - shook);
    const float counted = (time - s.countedAt) / look.seconds;
    if (counted >= 0.0f && counted < 1.0f) {
        // Fast at first, slow at the end: from 100 to 200, halfway in time gives 1 - 0.125 =
        // 0.875, shown as 188.
        const double eased = 1.0 - std::pow(1.0 - counted, 3.0);
        r.text = s.prefix + Whole(s.from + (s.to - s.from) * eased) + s.suffix;
        r.counting = counted;
        // Multiplied onto the pop, since one change can start both; it peaks at 1.08 halfway and
        // is back at 1 at the end.
        r.scale *= 1.0f + 0.08f * std::sin(counted * 3.1415927f);
    }
    const float gain = (time - s.countedAt) / kGainSeconds;
    if (gain >= 0.0f && gain < 1.0f) {
        r.gain = "+" + s.prefix + Whole(s.to - s.from) + s.suffix;
        // Solid for the first 70% (1.12 s), then fading evenly: 0.85 of the way gives 0.5.
        r.gainAlpha = gain < 0.7f ? 1.0f : 1.0f - (gain - 0.7f) / 0.3f;
    }
    return r;
}

}  // namespace tc::renderer
