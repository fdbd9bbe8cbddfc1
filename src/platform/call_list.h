#pragma once
// A designer-wired call list: the calls a button press or a named event runs, in order.
//
// Each call names a target object, a component type and an operation from that type's Reflect.
// The scene loader checks every call when the scene loads (missing target, unknown type, no
// such component on the target, unknown operation are content errors), so a press never
// finds a broken wiring. At run time a call whose target or component has been destroyed
// since does nothing.
//
// In content files:  "onClick": [{"target": {"ref": "Canvas/Shop"}, "component": "UpgradeManager",
//                                 "operation": "CapacityUpgrage"}]

#include <string>
#include <vector>

#include "platform/ref.h"

namespace tc {

class GameObject;

struct Call {
    Ref<GameObject> target;
    std::string component;  // registered component type name
    std::string operation;  // operation name from that type's Reflect
};

class CallList {
  public:
    std::vector<Call> calls;

    // Runs the calls in order. Calls added or removed by a running call take effect at the
    // next Invoke.
    void Invoke() const;
    bool empty() const { return calls.empty(); }
};

}  // namespace tc
