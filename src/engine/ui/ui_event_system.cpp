/*
 * Lays out the active canvases and turns pointer edges into button clicks. On each run
 * OnEventSystem places every outermost canvas and its children, then handles a press and a release
 * by finding the topmost graphic under the pointer and the button that owns it. The pressed button
 * is remembered between runs, because a click needs both edges on the same button. Drawing order
 * and hit testing share one canvas list and one tree walk, so what is visited last is also what
 * gets hit.
 */
#include "engine/ui/ui_event_system.h"

#include <algorithm>
#include <memory>

#include "engine/world/engine_world.h"

#include "platform/input.h"

namespace tc {
namespace {

// The search starts at the parent, so a canvas does not count itself. ActiveCanvases leaves out
// nested canvases this way; the walk of the outer canvas already reaches their graphics, which
// would otherwise be visited twice.
bool HasCanvasAbove(const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>())
            return true;
    return false;
}

// Visits the shown graphics of the active part of a canvas in drawing order (parents before
// children, earlier siblings before later ones), so the last one visited is on top.
template <class Fn>
void WalkGraphics(Transform& t, Fn&& fn) {
    GameObject& obj = t.gameObject();
    // Returning here skips the whole subtree, so children of an inactive object are not visited
    // even if they are active themselves.
    if (!obj.activeSelf())
        return;
    for (auto& c : obj.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->IsAlive() && g->enabled())
            fn(*g);
    }
    for (Transform* child : t.children())
        WalkGraphics(*child, fn);
}

}  // namespace

std::vector<Canvas*> UiEventSystem::ActiveCanvases() const {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : canvases_.Active(*world_))
        if (!HasCanvasAbove(canvas->transform()))
            canvases.push_back(canvas);
    // Creation order breaks ties: the later canvas is on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

void UiEventSystem::ForEachShownGraphic(const std::function<void(Graphic&)>& fn) const {
    for (Canvas* canvas : ActiveCanvases())
        WalkGraphics(canvas->transform(), fn);
}

// There is no early exit: each later hit replaces the earlier one, so the last in drawing order
// wins. If canvases with sortingOrder 0 and 5 are both hit, the result comes from the second.
GameObject* UiEventSystem::RaycastTopmost(glm::vec2 windowPoint) const {
    GameObject* topmost = nullptr;
    for (Canvas* canvas : ActiveCanvases()) {
        // The letterbox bars show nothing, so nothing laid out beyond the canvas is hit there.
        CanvasFit fit = canvas->fit();
        if (!Rect{fit.ToWindow({0, 0}), fit.ToWindow(canvas->reference())}.Contains(windowPoint))
            continue;
        WalkGraphics(canvas->transform(), [&](Graphic& g) {
            RectTransform* rt = g.rectTransform();
            if (g.raycastTarget && rt && rt->ContainsScreenPoint(windowPoint))
                topmost = &g.gameObject();
        });
    }
    return topmost;
}

bool UiEventSystem::IsPointerOverUi() const {
    return RaycastTopmost(world_->input().mousePosition()) != nullptr;
}

// Climbs from the hit object, so a label inside a button counts as the button. A disabled button
// is passed over in favour of one further up, but a button that is merely not interactable is
// still returned and so shields those above it. Callers test `interactable` themselves.
Button* UiEventSystem::ButtonFor(GameObject& hit) {
    for (Transform* t = &hit.transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject().components()) {
            auto* b = dynamic_cast<Button*>(c.get());
            if (b && b->IsAlive() && b->isActiveAndEnabled())
                return b;
        }
    }
    return nullptr;
}

Canvas* UiEventSystem::CanvasOf(const GameObject& obj) const {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>())
            return c;
    return nullptr;
}

// The front of the sorted list is the canvas drawn first, at the bottom, not the topmost one.
Canvas* UiEventSystem::mainCanvas() const {
    std::vector<Canvas*> canvases = ActiveCanvases();
    return canvases.empty() ? nullptr : canvases.front();
}

void UiEventSystem::OnEventSystem() {
    // Layout comes before the pointer is handled, so after a window resize the hit test uses the
    // new canvas placement.
    for (Canvas* canvas : ActiveCanvases()) {
        canvas->Refit();
        SyncHierarchy(canvas->transform());
    }

    const Input& input = world_->input();
    glm::vec2 point = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        GameObject* hit = RaycastTopmost(point);
        Button* button = hit ? ButtonFor(*hit) : nullptr;
        if (button && button->interactable) {
            selected_ = &button->gameObject();
            pressed_ = button;
        } else {
            // A press on empty space or on a button that is not interactable also clears the
            // selection.
            selected_.Reset();
            pressed_.Reset();
        }
    }
    if (input.GetMouseButtonUp(0)) {
        Button* button = pressed_.Get();
        // Cleared before Click, so code run by the click finds no press in progress, and a release
        // elsewhere ends the press as well.
        pressed_.Reset();
        // The button may have been disabled or made non-interactable since the press, so its state
        // is tested again.
        if (button && button->isActiveAndEnabled() && button->interactable) {
            GameObject* hit = RaycastTopmost(point);
            // Buttons are compared, not hit objects: pressing a button's label and releasing on
            // its background still clicks, while pressing one button and releasing on another
            // clicks neither.
            if (hit && ButtonFor(*hit) == button)
                button->Click();
        }
    }
}

// Drops both references, so a press begun in the old scene cannot finish as a click in the next.
void UiEventSystem::OnSceneUnloaded() {
    selected_.Reset();
    pressed_.Reset();
}

UiEventSystem& InstallUiSystem(EngineWorld& world) {
    auto system = std::make_shared<UiEventSystem>(world);
    // The same object is registered twice: as the world's `ui` service for lookups and as a
    // system.
    world.servicesToInstall().ui = system;
    world.AddSystem(system);
    return *system;
}

}  // namespace tc
