// Implements platform/call_list.h: running designer-wired calls. The wiring was checked when the
// scene loaded; what can still go wrong at run time is that a target or its component has been
// destroyed since, and such a call does nothing.

#include "platform/call_list.h"

#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

void CallList::Invoke() const {
    // A running call may change this list (or destroy its owner): run from a copy.
    const std::vector<Call> snapshot = calls;
    for (const Call& call : snapshot) {
        GameObject* target = call.target.Get();
        if (!target)
            continue;
        const ReflectedType* type = FindComponentType(call.component);
        if (!type)
            continue;
        Component* component = type->findComponent(*target);
        if (!component)
            continue;
        if (const OperationDesc* op = type->FindOperation(call.operation))
            op->call(*component);
    }
}

}  // namespace tc
