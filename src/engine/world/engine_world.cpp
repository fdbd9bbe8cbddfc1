// Implements engine_world.h, the engine side of World in platform/scene.h. Sections, in file
// order: objects (create, destroy, activation batches), scenes, time, the frame (Tick and its
// phases), application events, services.

#include "engine/world/engine_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/world/activation.h"
#include "engine/world/engine_state.h"
#include "platform/assert.h"
#include "platform/log.h"

namespace tc {

namespace {

// A scene that loads another from its Awake (the start-up scene) is followed at once; a chain
// longer than this continues in the next frame, so a loader that reloads forever cannot hang.
constexpr int kMaxSceneLoadsPerFrame = 8;
// Destroy passes per frame: OnDestroy calls that keep destroying more continue next frame.
constexpr int kMaxDestroyRounds = 64;

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end())
        v.erase(it);
}

// Returns a snapshot, so callbacks that add components while the result is walked cannot disturb
// the loop.
std::vector<Component*> ComponentsOf(const std::vector<GameObject*>& objects) {
    std::vector<Component*> all;
    for (GameObject* obj : objects)
        for (auto& c : obj->components())
            if (c->IsAlive())
                all.push_back(c.get());
    return all;
}

}  // namespace

EngineWorld& EngineOf(const GameObject& obj) {
    auto* world = dynamic_cast<EngineWorld*>(&obj.world());
    TC_ASSERT(world, "this object's World is not an EngineWorld: create objects through one");
    return *world;
}

EngineWorld::EngineWorld(Services services) : services_(std::move(services)) {}

EngineWorld::~EngineWorld() {
    // Shut down like a quit: every scene object gets OnDisable/OnDestroy while the services and
    // systems are still installed. A few rounds catch objects created by those calls.
    for (int round = 0; round < 4; ++round) {
        std::vector<GameObject*> roots;
        for (auto& obj : objects_)
            if (obj->IsAlive() && !obj->transform().parent())
                roots.push_back(obj.get());
        if (roots.empty())
            break;
        for (GameObject* root : roots)
            DestroyObjectNow(*root);
    }
    // Routines stop and the lists of raw pointers are emptied before the objects they point into
    // are freed.
    routines_.StopEverything();
    ClearFrameLists();
    updateOrder_.clear();
    components_.clear();
    ++componentSetVersion_;
    objects_.clear();
    templates_.clear();
}

// --- objects

GameObject& EngineWorld::NewObject(std::string name, bool isTemplate) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& obj = *owned;
    EngineState::Of(obj).creationIndex = NextCreationIndex();
    EngineState::Of(obj).isTemplate = isTemplate;
    (isTemplate ? templates_ : objects_).push_back(std::move(owned));
    // Inside a batch the object is only noted down: the pending flag holds back its lifecycle
    // calls until the outermost batch closes.
    if (!isTemplate && batchDepth_ > 0) {
        EngineState::Of(obj).activationPending = true;
        batchObjects_.push_back(&obj);
    }
    return obj;
}

// A child of a template becomes a template itself, so it lands in templates_ and stays out of the
// frame and of searches by name.
GameObject& EngineWorld::CreateGameObject(std::string name, Transform* parent) {
    const bool isTemplate = parent && parent->gameObject().isTemplate();
    GameObject& obj = NewObject(std::move(name), isTemplate);
    if (parent)
        obj.transform().SetParent(parent, false);
    if (!obj.isTemplate() && !obj.activationPending() && obj.activeInHierarchy())
        EngineState::Of(obj).everActivated = true;
    return obj;
}

GameObject& EngineWorld::CreateTemplateObject(std::string name) {
    return NewObject(std::move(name), true);
}

void EngineWorld::Destroy(GameObject& obj, float delaySeconds) {
    if (!obj.IsAlive())
        return;
    if (delaySeconds > 0.0f) {
        // The delay runs on the world's clock: at time 10 with a delay of 2.5 the object is due at
        // 12.5. The Ref makes the entry harmless if the object dies earlier by another route.
        delayedDestroys_.push_back({Ref<GameObject>(&obj), time_ + delaySeconds});
        return;
    }
    // A repeated call in the same frame queues the object once. It stays alive until
    // ProcessDestroys runs at the end of the frame.
    if (EngineState::Of(obj).pendingDestroy)
        return;
    EngineState::Of(obj).pendingDestroy = true;
    detail::CountSceneEdit();  // what takes part in ray casts changed
    pendingObjectDestroys_.emplace_back(&obj);
}

// A component queued twice is harmless, because the second entry finds it already dead when the
// queue is worked off.
void EngineWorld::Destroy(Component& c) {
    if (c.IsAlive()) {
        EngineState::Of(c).pendingDestroy = true;
        detail::CountSceneEdit();  // what takes part in ray casts changed
        pendingComponentDestroys_.emplace_back(&c);
    }
}

// The callbacks run and the life ends within this call, but the memory stays until ReleaseDead, so
// raw pointers held in the frame lists can still be tested with IsAlive.
void EngineWorld::DestroyImmediate(GameObject& obj) {
    DestroyObjectNow(obj);
}
void EngineWorld::DestroyImmediate(Component& c) {
    DestroyComponentNow(c);
}

// A scene change looks only at root objects, so the flag goes on the topmost ancestor and the
// whole hierarchy stays with it.
void EngineWorld::DontDestroyOnLoad(GameObject& obj) {
    GameObject* root = &obj;
    while (root->transform().parent())
        root = &root->transform().parent()->gameObject();
    EngineState::Of(*root).surviveSceneLoads = true;
}

// True when the object or an ancestor is in the middle of DestroyObjectNow. This stops an
// OnDisable or OnDestroy callback from starting a second teardown inside the same subtree.
bool EngineWorld::IsBeingDestroyed(const GameObject& obj) const {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (std::find(dying_.begin(), dying_.end(), &t->gameObject()) != dying_.end())
            return true;
    return false;
}

// Works in passes over the whole subtree: OnDisable everywhere, then OnDestroy, then the end of
// each life. An OnDestroy can therefore still reach the other objects of the subtree, which are
// not marked dead until the last pass. Components that never woke get no OnDestroy.
void EngineWorld::DestroyObjectNow(GameObject& root) {
    if (!root.IsAlive() || IsBeingDestroyed(root))
        return;
    dying_.push_back(&root);

    std::vector<GameObject*> subtree;
    detail::CollectHierarchy(root, subtree);
    const std::vector<Component*> comps = ComponentsOf(subtree);
    for (Component* c : comps)
        detail::Disable(*c);
    for (Component* c : comps) {
        // A component already inside DestroyComponentNow further up the call stack is skipped, so
        // an OnDestroy that destroys its own object does not run a second time.
        const bool selfDestroying = std::find(dyingComponents_.begin(), dyingComponents_.end(),
                                              c) != dyingComponents_.end();
        if (c->IsAlive() && EngineState::Of(*c).awoken && !selfDestroying)
            c->OnDestroy();
    }

    // Those calls may have re-parented or added things: end the lives of what is there now.
    subtree.clear();
    detail::CollectHierarchy(root, subtree);
    // Components end before their objects, so a system told of a component's end still finds its
    // owner alive.
    for (Component* c : ComponentsOf(subtree)) {
        routines_.StopAll(*c);
        ForSystems([&](EngineSystem& s) { s.OnComponentDestroyed(*c); });
        ObjectLifetime::MarkDead(*c);
    }
    for (GameObject* obj : subtree) {
        ForSystems([&](EngineSystem& s) { s.OnObjectDestroyed(*obj); });
        ObjectLifetime::MarkDead(obj->transform());
        ObjectLifetime::MarkDead(*obj);
    }
    EraseValue(dying_, static_cast<const GameObject*>(&root));
    // Leave the parent's children list now; the memory goes at the end of the frame.
    root.transform().SetParent(nullptr, false);
    deadToRelease_ = true;
    updateOrderDirty_ = true;
}

void EngineWorld::DestroyComponentNow(Component& c) {
    if (!c.IsAlive())
        return;
    if (std::find(dyingComponents_.begin(), dyingComponents_.end(), &c) != dyingComponents_.end())
        return;
    // The object's own teardown ends this component too, so a separate one here would repeat its
    // callbacks.
    if (EngineState::Of(c).owner && IsBeingDestroyed(*EngineState::Of(c).owner))
        return;
    dyingComponents_.push_back(&c);
    detail::Disable(c);
    if (c.IsAlive() && EngineState::Of(c).awoken)
        c.OnDestroy();
    // Tested again because OnDisable or OnDestroy may have destroyed the whole object, which has
    // then already stopped the routines and told the systems.
    if (c.IsAlive()) {
        routines_.StopAll(c);
        ForSystems([&](EngineSystem& s) { s.OnComponentDestroyed(c); });
        ObjectLifetime::MarkDead(c);
    }
    EraseValue(dyingComponents_, static_cast<const Component*>(&c));
    deadToRelease_ = true;
    updateOrderDirty_ = true;
}

void EngineWorld::ForEachComponent(const std::function<bool(Component&)>& fn) const {
    // Goes by index because fn may add components and make the vector reallocate; ones added on
    // the way are visited too. The walk ends when fn returns false.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->IsAlive() && !fn(*c))
            return;
    }
}

void EngineWorld::ForEachObject(const std::function<bool(GameObject&)>& fn) const {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* obj = objects_[i].get();
        if (obj->IsAlive() && !fn(*obj))
            return;
    }
}

// Counts only delayed destroys, of the object or of an ancestor that would take it along. One
// queued without a delay for the end of this frame does not count.
bool EngineWorld::IsDestroyScheduled(const GameObject& obj) const {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        for (const DelayedDestroy& d : delayedDestroys_)
            if (d.target.Get() == &t->gameObject())
                return true;
    return false;
}

// Inactive objects are found too, templates are not. When several live objects share the name, the
// one created first is returned.
GameObject* EngineWorld::FindObjectByName(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& obj) {
        if (obj.name != name)
            return true;
        found = &obj;
        return false;
    });
    return found;
}

void EngineWorld::RegisterComponent(Component& c) {
    EngineState::Of(c).creationIndex = NextCreationIndex();
    // A template's component gets its creation index but stays out of components_, so neither the
    // frame lists nor ForEachComponent see it.
    if (EngineState::Of(c).owner && EngineState::Of(c).owner->isTemplate())
        return;
    components_.push_back(&c);
    // The new version tells ComponentsOfType look-ups to collect their lists again.
    ++componentSetVersion_;
    updateOrderDirty_ = true;
}

void EngineWorld::BeginActivationBatch() {
    ++batchDepth_;
}

void EngineWorld::EndActivationBatch() {
    TC_ASSERT(batchDepth_ > 0, "EndActivationBatch without BeginActivationBatch");
    // Batches nest: after two Begin calls the first End lowers the depth from 2 to 1 and does
    // nothing more, and the second reaches 0 and activates everything built in between.
    if (--batchDepth_ == 0)
        FlushActivationBatch();
}

void EngineWorld::FlushActivationBatch() {
    // The list is swapped out first because an Awake run below may open a batch of its own and
    // fill batchObjects_ again.
    std::vector<GameObject*> built;
    built.swap(batchObjects_);
    std::vector<GameObject*> live;
    for (GameObject* obj : built) {
        if (!obj->IsAlive())
            continue;
        EngineState::Of(*obj).activationPending = false;
        live.push_back(obj);
    }
    // By now the pending flag is off for the whole batch, so an Awake that touches another object
    // of it does not find that object still marked as being built.
    detail::ActivateObjects(live);
}

// --- scenes

bool EngineWorld::IsValidSceneName(std::string_view name) {
    if (name.empty())
        return false;
    // The explicit ASCII ranges do not depend on the locale. "Level_2" passes, while a name with a
    // space, a dot or a slash is refused.
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '-';
    });
}

void EngineWorld::LoadScene(std::string_view name) {
    if (!IsValidSceneName(name)) {
        ReportError("LoadScene: invalid scene name \"" + std::string(name) +
                    "\" (use only letters, digits, '_' and '-'); ignored");
        return;
    }
    // Only records the request, which EndOfFrame carries out. A later valid call in the same frame
    // replaces the name, and an invalid one leaves it as it was.
    pendingScene_ = std::string(name);
}

void EngineWorld::LoadSceneNow(const std::string& name) {
    TC_ASSERT(sceneSource_, "LoadScene needs a scene source: call EngineWorld::SetSceneSource");
    // Checked before anything is unloaded, so an unknown name leaves the current scene running.
    if (!sceneSource_->Has(name)) {
        lastSceneError_ = "no scene named \"" + name + "\"";
        ReportError("LoadScene: " + lastSceneError_ + "; ignored");
        return;
    }

    // The roots are collected first because the callbacks of DestroyObjectNow may create objects
    // and so change objects_ during a walk.
    std::vector<GameObject*> leaving;
    for (auto& obj : objects_)
        if (obj->IsAlive() && !obj->transform().parent() && !obj->surviveSceneLoads())
            leaving.push_back(obj.get());
    for (GameObject* obj : leaving)
        DestroyObjectNow(*obj);
    ForSystems([](EngineSystem& s) { s.OnSceneUnloaded(); });

    activeScene_ = name;
    // The batch holds back every Awake until the whole scene is built, so the first one to run can
    // already find the other objects.
    BeginActivationBatch();
    Result built = sceneSource_->Build(name, *this);
    const bool ok = static_cast<bool>(built);
    if (!ok) {
        // Nothing half-built stays behind; those objects never had a lifecycle call.
        std::vector<GameObject*> built = batchObjects_;
        // Parents and children are both in this list; a child that ended with its parent is dead
        // when its turn comes and is passed over.
        for (GameObject* obj : built)
            DestroyObjectNow(*obj);
    }
    // Needed after a failure as well, to bring the batch depth back down. The flush then finds the
    // built objects dead and activates none of them.
    EndActivationBatch();

    if (ok) {
        ++scenesLoaded_;
        lastSceneError_.clear();
    } else {
        lastSceneError_ = std::move(built.error);
        ReportError("LoadScene \"" + name + "\": " + lastSceneError_);
    }
}

// --- time

float EngineWorld::deltaTime() const {
    // Code called from FixedUpdate or OnFixedStep gets the step length here and the frame's length
    // elsewhere, so one helper can serve both.
    return inFixedStep_ ? fixedDeltaTime_ : deltaTime_;
}

void EngineWorld::SetFixedDeltaTime(float seconds) {
    TC_ASSERT(seconds > 0.0f, "SetFixedDeltaTime needs a positive step length");
    fixedDeltaTime_ = seconds;
}

// --- the frame

void EngineWorld::AddSystem(std::shared_ptr<EngineSystem> system) {
    TC_ASSERT(system, "AddSystem needs a system");
    systems_.push_back(std::move(system));
}

template <class Fn>
void EngineWorld::ForSystems(Fn&& call) {
    // The index and the held shared_ptr let a hook install another system while the loop runs. The
    // newcomer is called in the same pass.
    for (size_t i = 0; i < systems_.size(); ++i) {
        std::shared_ptr<EngineSystem> s = systems_[i];
        call(*s);
    }
}

template <class Fn>
void EngineWorld::ForFrameComponents(const std::vector<Component*>& list, Fn&& call) {
    // The state is tested right before each call, since a component called earlier in the pass may
    // have destroyed or disabled this one.
    for (Component* c : list)
        if (c->IsAlive() && EngineState::Of(*c).started && c->isActiveAndEnabled())
            call(*c);
}

void EngineWorld::ClearFrameLists() {
    pendingStarts_.clear();
    fixedUpdates_.clear();
    updates_.clear();
    lateUpdates_.clear();
}

// The lists stay as they are while no component comes or goes: what is made during a frame
// marks them for the next frame's build, so a frame's components are fixed when it starts.
void EngineWorld::BuildFrameList() {
    if (!updateOrderDirty_)
        return;
    updateOrder_.clear();
    for (Component* c : components_)
        if (c->IsAlive())
            updateOrder_.push_back({c->ExecutionOrder(), EngineState::Of(*c).creationIndex, c});
    // The lower execution order runs first and the creation index settles ties. Orders 0, -10 and
    // 0 with indices 3, 9 and 7 run as 9, 3, 7. Without the tie-break std::sort could put equal
    // orders in any sequence.
    std::sort(updateOrder_.begin(), updateOrder_.end(), [](const Ordered& a, const Ordered& b) {
        return a.order != b.order ? a.order < b.order : a.creation < b.creation;
    });
    updateOrderDirty_ = false;
    ClearFrameLists();
    for (const Ordered& o : updateOrder_) {
        Component* c = o.component;
        const ComponentEngineState& state = EngineState::Of(*c);
        // A component that has not started is also put in its phase lists below.
        // ForFrameComponents passes over it until RunStarts has set the flag, so it can get its
        // first Update in the same frame as its Start.
        if (!state.started)
            pendingStarts_.push_back(c);
        if (state.updatePhases & kFixedUpdatePhase)
            fixedUpdates_.push_back(c);
        if (state.updatePhases & kUpdatePhase)
            updates_.push_back(c);
        if (state.updatePhases & kLateUpdatePhase)
            lateUpdates_.push_back(c);
    }
}

void EngineWorld::RunStarts() {
    // Started ones leave the list; the others (inactive or disabled) wait for a later frame.
    std::size_t kept = 0;
    // Compacts the list in place: kept never overtakes i, so a write only lands on a slot already
    // read. If only B of A, B, C starts, the list becomes A, C and kept ends at 2.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (c->IsAlive() && !EngineState::Of(*c).started && EngineState::Of(*c).awoken &&
            c->isActiveAndEnabled()) {
            // Set before the call, so a component that disables or destroys itself in Start still
            // counts as started and leaves the list.
            EngineState::Of(*c).started = true;
            c->Start();
        }
        if (!EngineState::Of(*c).started)
            pendingStarts_[kept++] = c;
    }
    pendingStarts_.resize(kept);
}

void EngineWorld::RunFixedSteps(float dt) {
    // Time left over from earlier frames carries on. With steps of 0.02 s, a remainder of 0.005
    // and a frame of 0.04 give 0.045: two steps run and 0.005 stays. A short frame may run none.
    fixedAccumulator_ += dt;
    inFixedStep_ = true;
    // The tolerance keeps 0.04 s from counting as one step and a remainder of 0.0199999.
    while (fixedAccumulator_ + 1e-6f >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        ForFrameComponents(fixedUpdates_, [](Component& c) { c.FixedUpdate(); });
        ForSystems([&](EngineSystem& s) { s.OnFixedStep(fixedDeltaTime_); });
    }
    // The tolerance can let a step run a hair early: 0.0199995 minus 0.02 leaves -0.0000005, which
    // is raised to 0 here.
    fixedAccumulator_ = std::max(fixedAccumulator_, 0.0f);
    inFixedStep_ = false;
}

void EngineWorld::Tick(float frameDt) {
    TC_ASSERT(!ticking_, "Tick called from inside a frame: tick only from the app's main loop");
    ticking_ = true;
    // A NaN or infinite frame time counts as 0 and a negative one is raised to 0. The upper cap
    // keeps a long stall from setting off a burst of fixed steps.
    const float dt = std::isfinite(frameDt) ? std::clamp(frameDt, 0.0f, kMaxFrameTime) : 0.0f;
    ++frame_;
    routines_.SetFrame(frame_);
    deltaTime_ = dt;
    time_ += dt;
    // Read before any hook runs, so a LoadScene called during this frame does not hold back the
    // launch focus. That focus waits for a frame that begins with a scene loaded and none pending.
    const bool sceneReady = scenesLoaded_ > 0 && !pendingScene_;

    // The frame's components are fixed before anything of the frame runs: what a click (or any
    // earlier hook) creates starts in the next frame, like everything created during a frame.
    BuildFrameList();
    if (inputPoll_)
        inputPoll_();
    ForSystems([](EngineSystem& s) { s.OnFrameStart(); });
    ForSystems([](EngineSystem& s) { s.OnEventSystem(); });

    RunStarts();
    // Sent once, and after RunStarts, so the components started in this frame have had their Start
    // before they hear of the focus.
    if (launchFocus_ && !launchFocusSent_ && sceneReady) {
        launchFocusSent_ = true;
        SendFocus(true);
    }
    RunFixedSteps(dt);
    ForFrameComponents(updates_, [](Component& c) { c.Update(); });
    routines_.ResumeDue(dt);
    ForSystems([&](EngineSystem& s) { s.OnTweens(dt); });
    ForFrameComponents(lateUpdates_, [](Component& c) { c.LateUpdate(); });
    ForSystems([&](EngineSystem& s) { s.OnLateUpdate(dt); });

    EndOfFrame();
    ForSystems([](EngineSystem& s) { s.OnFrameEnd(); });
    // Comes last so that pointers to whatever died during the frame stay readable through the
    // OnFrameEnd hooks.
    ReleaseDead();
    ticking_ = false;
}

void EngineWorld::EndOfFrame() {
    ProcessDestroys();
    for (int i = 0; i < kMaxSceneLoadsPerFrame && pendingScene_; ++i) {
        // The request is taken out before the load, because an Awake in the new scene may ask for
        // the next one and that request must survive.
        const std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        LoadSceneNow(name);
        // Objects that destroyed themselves while the scene came up go before its first frame.
        ProcessDestroys();
    }
}

void EngineWorld::ProcessDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        // The index moves on only when nothing is erased, since erasing shifts the next entry into
        // this slot. The tolerance absorbs rounding in the summed clock.
        if (time_ + 1e-6 >= delayedDestroys_[i].dueTime) {
            // This only queues the object; the rounds below tear it down within the same call.
            if (GameObject* obj = delayedDestroys_[i].target.Get())
                Destroy(*obj);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty())
            break;
        // The queues are swapped out, so whatever an OnDestroy queues goes to the next round and
        // does not disturb these loops. A Ref whose target died earlier in the round yields null
        // and is skipped.
        std::vector<Ref<GameObject>> objects;
        std::vector<Ref<Component>> comps;
        objects.swap(pendingObjectDestroys_);
        comps.swap(pendingComponentDestroys_);
        for (auto& ref : comps)
            if (Component* c = ref.Get())
                DestroyComponentNow(*c);
        for (auto& ref : objects)
            if (GameObject* obj = ref.Get())
                DestroyObjectNow(*obj);
    }
}

void EngineWorld::ReleaseDead() {
    if (!deadToRelease_)
        return;
    deadToRelease_ = false;
    // These lists hold raw pointers to components about to be freed, so they are emptied now and
    // rebuilt when the next frame starts.
    ClearFrameLists();
    updateOrder_.clear();
    updateOrderDirty_ = true;
    // A dead object takes every component it still carries with it.
    for (auto& obj : objects_) {
        if (obj->IsAlive())
            continue;
        for (auto& c : obj->components()) {
            if (!c->IsAlive())
                continue;
            routines_.StopAll(*c);
            ObjectLifetime::MarkDead(*c);
        }
    }
    // Must come before the release below, because the test reads each component and the dead ones
    // are freed there.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return !c->IsAlive(); }),
                      components_.end());
    ++componentSetVersion_;
    auto release = [](std::vector<std::unique_ptr<GameObject>>& objects) {
        for (auto& obj : objects) {
            if (!obj->IsAlive())
                continue;
            // Gathered first so that detaching does not change the component list while it is
            // being walked.
            std::vector<Component*> dead;
            for (auto& c : obj->components())
                if (!c->IsAlive())
                    dead.push_back(c.get());
            for (Component* c : dead)
                obj->Detach(*c);
        }
        objects.erase(
            std::remove_if(objects.begin(), objects.end(),
                           [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }),
            objects.end());
    };
    release(objects_);
    release(templates_);
}

// --- application events

void EngineWorld::SendToComponents(const std::function<void(Component&)>& call) {
    // Components added by a callback do not get this event. Ones that die or are disabled before
    // their turn are skipped by the second test.
    std::vector<Component*> snapshot;
    for (Component* c : components_)
        if (c->IsAlive())
            snapshot.push_back(c);
    for (Component* c : snapshot)
        if (c->IsAlive() && EngineState::Of(*c).awoken && c->isActiveAndEnabled())
            call(*c);
}

void EngineWorld::SendFocus(bool hasFocus) {
    SendToComponents([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void EngineWorld::SendQuit() {
    SendToComponents([](Component& c) { c.OnApplicationQuit(); });
}

// --- services

void EngineWorld::ReportError(std::string_view message, const GameObject* context) {
    if (services_.log) {
        services_.log->Error(message, context);
    } else {
        // The precision argument is needed because a string_view may lack a terminating zero. The
        // context object is not printed on this path.
        std::fprintf(stderr, "error: %.*s\n", static_cast<int>(message.size()), message.data());
    }
}

void EngineWorld::UseServices(Services chosen) {
    services_ = WithDefaults(std::move(chosen), services_);
}

}  // namespace tc
