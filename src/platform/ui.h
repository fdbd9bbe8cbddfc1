#pragma once
// The screen-space interface as the game sees it: canvases, rect transforms, widgets, data-defined
// tween animations, and the event system's state (World::ui()).
//
// Event system, once per frame right after the input poll:
// - On a press, the topmost raycast-target graphic under the pointer is found over every active
//   canvas (canvas order, then hierarchy order). A canvas takes presses only inside its own
//   rectangle: the letterbox bars hit nothing, whatever is laid out beyond the canvas.
//   The nearest enabled Button on that graphic's object or above it, if interactable, becomes
//   the selected control and the pressed one.
//   A press that finds no such button (a panel, an empty part of the screen, the 3D world, a
//   button that is not interactable) clears the selection.
// - On a release, the pressed button is clicked if the pointer is still over it and it is still
//   active, enabled and interactable. The selection stays until the next press.
// So in the frame of a press, HasSelection() tells whether the press was meant for a control.

#include <glm/glm.hpp>

#include "platform/ui_layout.h"
#include "platform/ui_tween.h"
#include "platform/ui_widgets.h"

namespace tc {

class UiSystem {
  public:
    virtual ~UiSystem() = default;

    // The selected control, or nullptr (none, or it has been destroyed).
    virtual GameObject* selected() const = 0;
    bool HasSelection() const { return selected() != nullptr; }
    virtual void SetSelected(GameObject* obj) = 0;

    // The pointer is over a raycast-target graphic of an active canvas.
    virtual bool IsPointerOverUi() const = 0;
    // The object of the topmost raycast-target graphic at a window point, or nullptr.
    virtual GameObject* RaycastTopmost(glm::vec2 windowPoint) const = 0;

    // The canvas an object is laid out in (its own or the nearest above it), or nullptr.
    virtual Canvas* CanvasOf(const GameObject& obj) const = 0;
    // The first active canvas in drawing order (the lowest), or nullptr.
    virtual Canvas* mainCanvas() const = 0;
};

}  // namespace tc
