#pragma once
// The interface's LookReactions (platform/feedback_looks.h) as the drawer applies them: each
// frame a widget is drawn it reports what it shows and whether it was pressed, and gets back how
// to draw itself and everything under it (grown about its centre, shifted) and, while a number
// counts up, the text to show instead of its own and the gain to show below it.

#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/ref.h"

namespace tc {
class GameObject;
class LookReaction;
}  // namespace tc

namespace tc::renderer {

struct Reaction {
    float scale = 1.0f;
    glm::vec2 shift{0.0f};  // reference pixels
    std::string text;       // shown instead of the widget's own while not empty
    std::string gain;       // shown below the widget while not empty
    float gainAlpha = 0.0f;
    float counting = -1.0f;  // how far a count has run, 0 to 1; negative when none runs
};

class WidgetReactions {
  public:
    // `text` is what the widget says (its own text, or its children's for a button), `refused`
    // whether it shows the look's refused picture, `pressed` true in the frame a press selected
    // it.
    Reaction React(GameObject& obj, const LookReaction& look, const std::string& text, bool refused,
                   bool pressed, float time);

  private:
    struct State {
        Ref<GameObject> owner;
        std::string lastText;
        bool seen = false;
        float changedAt = -1e9f;
        float shookAt = -1e9f;
        double from = 0.0, to = 0.0;
        float countedAt = -1e9f;
        std::string prefix, suffix;
    };
    std::map<const GameObject*, State> states_;
};

// The first number in a text and what stands around it ("$124" -> "$", 124, ""); false when
// there is none.
bool SplitNumber(const std::string& text, std::string& prefix, double& number, std::string& suffix);
// The first whole number in a text, whatever follows it ("unlock at 130m" -> 130).
bool FirstNumber(const std::string& text, double& number);

}  // namespace tc::renderer
