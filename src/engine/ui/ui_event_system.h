#pragma once
// The interface's event system: hit tests presses against the active canvases, keeps the
// selected control and runs button clicks. The world installs it as an engine system (its
// OnEventSystem runs right after the input poll) and hands it out as World::ui().

#include <functional>
#include <vector>

#include "engine/world/components_of_type.h"
#include "engine/world/engine_system.h"
#include "platform/ui.h"

namespace tc {

class UiEventSystem final : public EngineSystem, public UiSystem {
  public:
    explicit UiEventSystem(EngineWorld& world) : world_(&world) {}

    // Fits the canvases to the window, lays them out, then handles this frame's press and
    // release.
    void OnEventSystem() override;
    void OnSceneUnloaded() override;

    GameObject* selected() const override { return selected_.Get(); }
    void SetSelected(GameObject* obj) override { selected_ = obj; }
    bool IsPointerOverUi() const override;
    GameObject* RaycastTopmost(glm::vec2 windowPoint) const override;
    Canvas* CanvasOf(const GameObject& obj) const override;
    Canvas* mainCanvas() const override;

    // The button pressed and not yet released, or nullptr.
    Button* pressed() const { return pressed_.Get(); }
    // Every enabled text and image on an active object of an active canvas, in drawing order
    // (bottom first): what the renderer draws (clipped to each canvas's rectangle) and what the
    // bot can see.
    void ForEachShownGraphic(const std::function<void(Graphic&)>& fn) const;
    // Active, enabled top-level canvases from the bottom of the drawing order to the top.
    std::vector<Canvas*> ActiveCanvases() const;

  private:
    // The nearest active, enabled Button on `hit` or above it.
    static Button* ButtonFor(GameObject& hit);

    EngineWorld* world_;
    // Looked up again only when components come or go.
    mutable ComponentsOfType<Canvas> canvases_;
    Ref<GameObject> selected_;
    Ref<Button> pressed_;
};

// Creates the event system and installs it as the world's UiSystem and as an engine system.
UiEventSystem& InstallUiSystem(EngineWorld& world);

}  // namespace tc
