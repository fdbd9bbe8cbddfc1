#pragma once
// Functions the app runs once at launch, before the first scene is loaded (the save store's
// loader is one). Game code registers a hook with a static registration object in its .cpp:
//
//   static tc::LaunchHookRegistration registerInit("Data_LoaderController::Init",
//                                                  &Data_LoaderController::Init);
//
// and the app calls tc::RunLaunchHooks() before its first LoadScene. Hooks run in registration
// order; each runs at most once per process. A registration object is referred to by nothing,
// so a static library alone would let the linker drop it: the build links the game and engine
// libraries whole-archive (CMakeLists.txt) to keep every registration, and a new program that
// links them must do the same.

#include <functional>
#include <string>
#include <vector>

namespace tc {

class LaunchHookRegistry {
  public:
    void Add(std::string name, std::function<void()> hook);
    // Runs every hook not run yet, in registration order.
    void RunAll();
    std::vector<std::string> names() const;

  private:
    struct Hook {
        std::string name;
        std::function<void()> fn;
        bool ran = false;
    };
    std::vector<Hook> hooks_;
};

// The process-wide registry the static registrations fill.
LaunchHookRegistry& GlobalLaunchHooks();
void RunLaunchHooks();

struct LaunchHookRegistration {
    LaunchHookRegistration(std::string name, std::function<void()> hook) {
        GlobalLaunchHooks().Add(std::move(name), std::move(hook));
    }
};

}  // namespace tc
