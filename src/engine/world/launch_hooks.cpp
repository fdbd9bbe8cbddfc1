// Implements the launch hook registry of platform/launch_hooks.h.

#include "platform/launch_hooks.h"

namespace tc {

void LaunchHookRegistry::Add(std::string name, std::function<void()> hook) {
    hooks_.push_back({std::move(name), std::move(hook), false});
}

void LaunchHookRegistry::RunAll() {
    // Index loop: a hook may register another, which then runs in this same call.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].ran)
            continue;
        hooks_[i].ran = true;
        std::function<void()> fn = hooks_[i].fn;
        if (fn)
            fn();
    }
}

std::vector<std::string> LaunchHookRegistry::names() const {
    std::vector<std::string> out;
    for (const Hook& h : hooks_)
        out.push_back(h.name);
    return out;
}

LaunchHookRegistry& GlobalLaunchHooks() {
    static LaunchHookRegistry registry;  // built on first use, so registration order is safe
    return registry;
}

void RunLaunchHooks() {
    GlobalLaunchHooks().RunAll();
}

}  // namespace tc
