#pragma once
// A look-up by type that is kept between frames: the components of type T, worked out again
// only when components have come or gone (EngineWorld::componentSetVersion), so a system that
// reads them every frame pays for the few it wants rather than for a walk over the whole world.
//
//   ComponentsOfType<VirtualCamera> cameras_;
//   for (VirtualCamera* v : cameras_.Active(world)) ...   // = world.FindObjectsOfType<...>()

#include <cstdint>
#include <vector>

#include "engine/world/engine_world.h"

namespace tc {

template <class T>
class ComponentsOfType {
  public:
    // Every live T in creation order, active or not (what FindObjectsOfType<T>(true) returns).
    std::vector<T*> All(const EngineWorld& world) { return Filter(world, true); }
    // The active, enabled ones in creation order (what FindObjectsOfType<T>() returns).
    std::vector<T*> Active(const EngineWorld& world) { return Filter(world, false); }

  private:
    std::vector<T*> Filter(const EngineWorld& world, bool includeInactive) {
        Refresh(world);
        std::vector<T*> out;
        out.reserve(known_.size());
        // A component destroyed this frame stays in the list until its memory goes at the end of
        // the frame (which changes the version), so the pointers here are always safe to test.
        for (T* t : known_)
            if (t->IsAlive() && (includeInactive || t->isActiveAndEnabled()))
                out.push_back(t);
        return out;
    }

    void Refresh(const EngineWorld& world) {
        if (valid_ && version_ == world.componentSetVersion())
            return;
        known_ = world.FindObjectsOfType<T>(true);
        version_ = world.componentSetVersion();
        valid_ = true;
    }

    std::vector<T*> known_;
    std::uint64_t version_ = 0;
    bool valid_ = false;
};

}  // namespace tc
