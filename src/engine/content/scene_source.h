#pragma once
// Where a scene's contents come from. LoadScene asks the installed source to build the named
// scene into the world; the file-based source reads content/scenes/<name>.json, tests use
// CodeSceneSource with a builder function per name.
//
// Build runs inside an activation batch: the objects it creates get their Awake/OnEnable only
// after Build returns. On failure Build returns false with a message naming the file, the place
// and the problem; the world then removes whatever Build had created and logs the message.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tc {

class EngineWorld;

class SceneSource {
  public:
    virtual ~SceneSource() = default;
    // False for a name this source knows nothing of: the load is then refused before the
    // current scene is unloaded.
    virtual bool Has(std::string_view /*name*/) const { return true; }
    // Builds the named scene into `world`; a failure says what is wrong and where.
    virtual Result Build(std::string_view name, EngineWorld& world) = 0;
};

// Scenes written as code: one builder per name.
class CodeSceneSource final : public SceneSource {
  public:
    using Builder = std::function<void(EngineWorld&)>;
    void Add(std::string name, Builder build) { scenes_[std::move(name)] = std::move(build); }
    bool Has(std::string_view name) const override { return scenes_.count(std::string(name)) > 0; }
    Result Build(std::string_view name, EngineWorld& world) override {
        auto it = scenes_.find(std::string(name));
        if (it == scenes_.end())
            return Result::Failed("no scene named \"" + std::string(name) + "\"");
        it->second(world);
        return Result::Ok();
    }

  private:
    std::map<std::string, Builder, std::less<>> scenes_;
};

}  // namespace tc
