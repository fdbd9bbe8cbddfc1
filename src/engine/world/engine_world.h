#pragma once
// The headless world: owns every scene object, runs the frame loop and hands out the services.
//
//   tc::EngineWorld world(services);                  // the run's services (platform/services.h)
//   world.AddSystem(physicsSystem);                   // subsystems hooked into the frame
//   world.SetSceneSource(source);                     // where LoadScene gets its contents
//   world.LoadScene("Startup");
//   for (;;) world.Tick(1.0f / 60.0f);
//
// One frame (Tick): input poll -> OnFrameStart -> OnEventSystem -> Start of components not yet
// started -> [launch focus] -> 0..n fixed steps { FixedUpdate -> OnFixedStep } -> Update ->
// routines resume -> OnTweens -> LateUpdate -> OnLateUpdate -> deferred destroys -> pending scene
// load -> OnFrameEnd. Start runs ahead of the fixed steps so that a component's first
// FixedUpdate, like its first Update, always follows its Start.
//
// Components created during a frame get their Start and updates from the next frame on. Update
// order is (ExecutionOrder, creation order) for FixedUpdate, Update and LateUpdate alike.
//
// Activation: objects built by a scene load or by Instantiate are activated together when the
// build is complete: first Awake of every component of the new active objects, then OnEnable of
// each, both in creation order. So every Awake (where singletons and the event bus register)
// has run before the first OnEnable (where components subscribe), whatever the order of the
// objects in the scene.
//
// Launch focus: after the Start calls of the first frame that begins with a scene loaded (the
// first location's Starts, when the start-up scene loads the location from its Awake), every
// component gets OnApplicationFocus(true) once, as a phone reports focus when the app comes up.
// SetLaunchFocus(false) turns this off.
//
// Memory: a destroyed object's Refs test false as soon as it is destroyed; its memory is kept
// until the end of the frame, so a component destroying itself (or a routine destroying its own
// object) never pulls the floor from under the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/scene_source.h"
#include "engine/world/engine_system.h"
#include "engine/world/routine_scheduler.h"
#include "platform/scene.h"

namespace tc {

class EngineWorld final : public World {
  public:
    explicit EngineWorld(Services services = {});
    ~EngineWorld() override;
    EngineWorld(const EngineWorld&) = delete;
    EngineWorld& operator=(const EngineWorld&) = delete;

    // --- objects
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr) override;
    // A template (prefab) object: never activated, updated or found by type, kept across scene
    // loads; only a source for Instantiate. Children created under it are templates too.
    GameObject& CreateTemplateObject(std::string name);
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr) override;
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr) override;
    void Destroy(GameObject& obj, float delaySeconds = 0.0f) override;
    void Destroy(Component& c) override;
    void DestroyImmediate(GameObject& obj) override;
    void DestroyImmediate(Component& c) override;
    // Marks the object's root: the whole hierarchy it belongs to survives scene loads.
    void DontDestroyOnLoad(GameObject& obj) override;

    void ForEachComponent(const std::function<bool(Component&)>& fn) const override;
    // Changes whenever a component joins or leaves the list ForEachComponent walks (its memory is
    // released only then), so a look-up by type can be kept until the next change.
    std::uint64_t componentSetVersion() const { return componentSetVersion_; }
    // Every live scene object (not templates) in creation order; stop by returning false.
    void ForEachObject(const std::function<bool(GameObject&)>& fn) const;
    // First live scene object with this name, or nullptr.
    GameObject* FindObjectByName(std::string_view name) const;
    // A timed Destroy(obj, seconds) is pending for the object or for one above it: it will go
    // by itself (soak checks tell such short-lived objects from ones piling up).
    bool IsDestroyScheduled(const GameObject& obj) const;

    // Engine use: while a batch is open, new objects are not activated; closing the outermost
    // batch runs Awake of them all, then OnEnable of them all. Scene loads and Instantiate use
    // one; prefer ActivationBatch below.
    void BeginActivationBatch();
    void EndActivationBatch();
    class ActivationBatch {
      public:
        explicit ActivationBatch(EngineWorld& w) : world_(w) { world_.BeginActivationBatch(); }
        ~ActivationBatch() { world_.EndActivationBatch(); }
        ActivationBatch(const ActivationBatch&) = delete;
        ActivationBatch& operator=(const ActivationBatch&) = delete;

      private:
        EngineWorld& world_;
    };

    // --- scenes
    void SetSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    void LoadScene(std::string_view name) override;
    std::string_view ActiveSceneName() const override { return activeScene_; }
    // The error of the most recent failed scene load ("" after a successful one).
    const std::string& LastSceneError() const { return lastSceneError_; }
    // Number of scene loads completed so far.
    int scenesLoaded() const { return scenesLoaded_; }
    static bool IsValidSceneName(std::string_view name);

    // --- time
    float deltaTime() const override;
    float fixedDeltaTime() const override { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    float time() const override { return static_cast<float>(time_); }
    void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
    int targetFrameRate() const override { return targetFrameRate_; }
    // Frames ticked so far.
    std::uint64_t frameCount() const { return frame_; }
    // A frame never counts for more than this (fixed-step catch-up and deltaTime alike).
    static constexpr float kMaxFrameTime = 0.333f;

    // --- the frame
    // Called first in every Tick, to read the window's or the bot's pointer state.
    void SetInputPoll(std::function<void()> poll) { inputPoll_ = std::move(poll); }
    // Hooks a subsystem into the frame; systems are called in the order they were added.
    void AddSystem(std::shared_ptr<EngineSystem> system);
    void Tick(float frameDt);

    // --- application events (every live, active and enabled component, creation order)
    void SendFocus(bool hasFocus);
    void SendQuit();
    void SetLaunchFocus(bool on) { launchFocus_ = on; }

    RoutineScheduler& routines() { return routines_; }

    // --- services: the run's bundle (platform/services.h), chosen before the first frame.
    const Services& services() const override { return services_; }
    // Takes the slots `chosen` fills and keeps the others. Choose them before their first use;
    // a slot set again replaces the one before (a test swapping in a recording).
    void UseServices(Services chosen);
    // Engine use: an engine system fills its own slot when it is installed.
    Services& servicesToInstall() { return services_; }
    // The installed log or null, for code that can do without one.
    const std::shared_ptr<Log>& logService() const { return services_.log; }

    // Engine use (GameObject and Component call these).
    void RegisterComponent(Component& c);
    std::uint64_t NextCreationIndex() { return nextCreationIndex_++; }
    // Logs through the Log service, or stderr when none is installed.
    void ReportError(std::string_view message, const GameObject* context = nullptr);

  private:
    struct DelayedDestroy {
        Ref<GameObject> target;
        double dueTime;
    };
    struct Ordered {
        int order;
        std::uint64_t creation;
        Component* component;
    };

    GameObject& NewObject(std::string name, bool isTemplate);
    void DestroyObjectNow(GameObject& root);
    void DestroyComponentNow(Component& c);
    bool IsBeingDestroyed(const GameObject& obj) const;
    void FlushActivationBatch();

    void BuildFrameList();
    void RunStarts();
    void RunFixedSteps(float dt);
    template <class Fn>
    void ForFrameComponents(const std::vector<Component*>& list, Fn&& call);
    void ClearFrameLists();
    void EndOfFrame();
    void ProcessDestroys();
    void LoadSceneNow(const std::string& name);
    void ReleaseDead();
    void SendToComponents(const std::function<void(Component&)>& call);
    template <class Fn>
    void ForSystems(Fn&& call);

    // Scene objects in creation order, and the template library.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    // Components of scene objects in creation order (dead ones until the end of the frame).
    std::vector<Component*> components_;
    std::uint64_t componentSetVersion_ = 0;
    std::vector<Ordered> updateOrder_;
    bool updateOrderDirty_ = true;
    // The frame's components in update order, worked out again only when components came or
    // went: those still to start, and per update phase those whose type overrides it.
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::uint64_t nextCreationIndex_ = 1;

    std::vector<Ref<GameObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<const GameObject*> dying_;
    std::vector<const Component*> dyingComponents_;
    bool deadToRelease_ = false;

    int batchDepth_ = 0;
    std::vector<GameObject*> batchObjects_;

    std::shared_ptr<SceneSource> sceneSource_;
    std::optional<std::string> pendingScene_;
    std::string activeScene_;
    std::string lastSceneError_;
    int scenesLoaded_ = 0;

    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float fixedAccumulator_ = 0.0f;
    bool inFixedStep_ = false;
    bool ticking_ = false;
    int targetFrameRate_ = -1;
    std::uint64_t frame_ = 0;

    bool launchFocus_ = true;
    bool launchFocusSent_ = false;

    std::function<void()> inputPoll_;
    std::vector<std::shared_ptr<EngineSystem>> systems_;
    RoutineScheduler routines_;

    Services services_;
};

// The EngineWorld an object lives in (every World in this engine is one).
EngineWorld& EngineOf(const GameObject& obj);

}  // namespace tc
