#pragma once
// Where the game keeps its files.
//
// Data folder: the --data-dir option when given, else $XDG_DATA_HOME/tidecatch, else
// ~/.local/share/tidecatch. State folder (the log file): $XDG_STATE_HOME/tidecatch, else
// ~/.local/state/tidecatch. An empty variable counts as unset, and so does a relative one (the
// base-directory rules allow absolute paths only). Folders we create get mode 0700.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tc {

// Looks up an environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
// The process environment (getenv), falling back to the password database for HOME.
EnvLookup ProcessEnvironment();

struct FolderChoice {
    std::string path;   // empty when no folder could be chosen
    std::string error;  // why not, and what to do about it
};

FolderChoice ResolveDataFolder(std::string_view dataDirOption, const EnvLookup& env);
FolderChoice ResolveStateFolder(const EnvLookup& env);

}  // namespace tc
