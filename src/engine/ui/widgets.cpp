// Implements the widgets of platform/ui_widgets.h.

#include "platform/ui_layout.h"
#include "platform/ui_widgets.h"

namespace tc {

TC_REGISTER_COMPONENT(Text);
TC_REGISTER_COMPONENT(Image);
TC_REGISTER_COMPONENT(Button);

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

void Button::Click() {
    // A listener may add or remove listeners; this click runs the ones present when it began.
    std::vector<std::function<void()>> listeners = listeners_;
    onClick.Invoke();
    for (auto& listener : listeners)
        if (listener)
            listener();
}

}  // namespace tc
