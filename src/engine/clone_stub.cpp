// Placeholder until the reflection module provides the real cloning.
#include "engine/clone.h"

#include "platform/ref.h"

namespace tc {

GameObject& CloneHierarchy(const GameObject&, EngineWorld&, Transform*) {
    TC_ASSERT(false, "Instantiate: cloning needs the reflection module; link its clone.cpp");
    std::abort();
}

}  // namespace tc
