#pragma once
// Shows or hides a scene object that a dive component refers to, when the reference is set.

#include "platform/ref.h"
#include "platform/scene.h"

namespace tc {

inline void SetActive(const Ref<GameObject>& obj, bool active) {
    if (obj)
        obj->SetActive(active);
}

}  // namespace tc
