#pragma once
// Looks laid over the game's own steps, as plain data: nothing here changes what the game does.
// The headless engine only keeps, clones and checks them; the desktop renderer draws them from
// the state and events the game already has.
//
// LookMotion: the object and everything under it drawn moving in place (a ship bobbing on the
// waves, a hint that pulses). The object's transform is not touched, so physics, the interface's
// hit tests and the headless game see it where it stands.
//
//   {"type": "LookMotion", "bob": 0.1, "roll": 1.5, "speed": 0.3}      a ship on the waves
//   {"type": "LookMotion", "pulse": 0.08, "speed": 1.2}                 "TAP TO DIVE" breathing
//
// FeedbackLooks (once per location, beside the spear it watches): what a hit, a miss and a first
// dive show, read from the scene as it is. The spear's flight is the time it spends away from
// its rest on the harpoon; a "Fish"-tagged object that it carries is a hit (a burst and `hitText`
// at the fish), a flight that brings none back a miss (`missText` where it turned). While the spear
// is shown and no fish has been speared since the window opened, `hintText` pulses above it.
// A speared fish with a LookWorth says what it is worth instead of `hitText`: `worthText`
// followed by its coins ("+$12").
//
// LookWorth (on the fish templates): the coins a fish brings at the sale, written by the game
// when it creates the fish, so the picture can show them without knowing the game's data.
//   {"type": "LookWorth"}

#include <string>

#include <glm/glm.hpp>

#include "platform/ref.h"
#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

namespace tc {

class LookMotion final : public Component {
  public:
    TC_COMPONENT(LookMotion)

    float bob = 0.0f;    // up and down, world units at the crest
    float roll = 0.0f;   // side to side about the forward axis, degrees at the crest
    float pitch = 0.0f;  // nose up and down about the side axis, degrees at the crest
    float pulse = 0.0f;  // interface only: grows by this share of its size at the crest
    float speed = 0.5f;  // cycles per second
    float phase = 0.0f;  // share of a cycle, so neighbours do not move in step

    static void Reflect(Reflector& r) {
        r.Field("bob", &LookMotion::bob);
        r.Field("roll", &LookMotion::roll);
        r.Field("pitch", &LookMotion::pitch);
        r.Field("pulse", &LookMotion::pulse);
        r.Field("speed", &LookMotion::speed);
        r.Field("phase", &LookMotion::phase);
    }
    // Numbers out of range are a content error at load.
    std::string ValidateContent() const;
};

// LookReaction: an interface widget answering what happens to it, drawn only.
//   "pop": when its text changes (a level bought), it grows by this share and settles;
//   "countUp": a number in its text runs up from the old value to the new one, and the gain
//              ("+$14") shows below it for a moment (the sale of a dive);
//   "shake": pressed while its image shows `refusedSprite` (a price not yet affordable), it
//            shakes this many reference pixels side to side;
//   "coinsFrom": while a number counts up, coins fly to the widget from this object's place
//                on the screen (the ship, for the balance);
//   "progressOf", "progressTo": two texts whose first numbers are a way and its goal (the
//                dive's depth and a location's unlock depth): a bar along the widget's foot
//                shows how far the way has come while it is short of the goal.
//   {"type": "LookReaction", "countUp": true, "seconds": 0.8}
class LookReaction final : public Component {
  public:
    TC_COMPONENT(LookReaction)

    float pop = 0.0f;
    bool countUp = false;
    float shake = 0.0f;
    std::string refusedSprite;
    float seconds = 0.4f;  // how long each reaction lasts
    glm::vec4 gainColor{0.55f, 1.0f, 0.55f, 1.0f};
    Ref<Transform> coinsFrom;
    Ref<Text> progressOf;
    Ref<Text> progressTo;
    glm::vec4 progressColor{1.0f, 0.85f, 0.3f, 1.0f};

    static void Reflect(Reflector& r) {
        r.Field("coinsFrom", &LookReaction::coinsFrom);
        r.Field("progressOf", &LookReaction::progressOf);
        r.Field("progressTo", &LookReaction::progressTo);
        r.Field("progressColor", &LookReaction::progressColor);
        r.Field("pop", &LookReaction::pop);
        r.Field("countUp", &LookReaction::countUp);
        r.Field("shake", &LookReaction::shake);
        r.Field("refusedSprite", &LookReaction::refusedSprite);
        r.Field("seconds", &LookReaction::seconds);
        r.Field("gainColor", &LookReaction::gainColor);
    }
    std::string ValidateContent() const;
};

class FeedbackLooks final : public Component {
  public:
    TC_COMPONENT(FeedbackLooks)

    Ref<GameObject> spear;
    glm::vec4 burstColor{1.0f, 0.95f, 0.6f, 1.0f};
    float burstSeconds = 0.5f;
    std::string hitText = "HIT!";
    std::string worthText = "+$";  // before a speared fish's coins, when it has a LookWorth
    glm::vec4 hitColor{1.0f, 0.85f, 0.3f, 1.0f};
    float textSeconds = 0.9f;
    float textSize = 64.0f;  // reference pixels, like a Text's fontSize
    std::string missText = "MISS";
    glm::vec4 missColor{0.85f, 0.9f, 1.0f, 1.0f};
    std::string hintText = "TAP A FISH";
    std::string summaryText = "FISH CAUGHT";
    float summarySeconds = 3.0f;

    static void Reflect(Reflector& r) {
        r.Field("summaryText", &FeedbackLooks::summaryText);
        r.Field("summarySeconds", &FeedbackLooks::summarySeconds);
        r.Field("spear", &FeedbackLooks::spear);
        r.Field("burstColor", &FeedbackLooks::burstColor);
        r.Field("burstSeconds", &FeedbackLooks::burstSeconds);
        r.Field("hitText", &FeedbackLooks::hitText);
        r.Field("worthText", &FeedbackLooks::worthText);
        r.Field("hitColor", &FeedbackLooks::hitColor);
        r.Field("textSeconds", &FeedbackLooks::textSeconds);
        r.Field("textSize", &FeedbackLooks::textSize);
        r.Field("missText", &FeedbackLooks::missText);
        r.Field("missColor", &FeedbackLooks::missColor);
        r.Field("hintText", &FeedbackLooks::hintText);
    }
    std::string ValidateContent() const;
};

class LookWorth final : public Component {
  public:
    TC_COMPONENT(LookWorth)

    int coins = -1;  // negative: not known yet (a template, or a fish the game did not price)

    static void Reflect(Reflector& r) { r.Field("coins", &LookWorth::coins); }
};

}  // namespace tc
