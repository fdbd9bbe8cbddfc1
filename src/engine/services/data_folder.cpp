/*
 * Chooses a folder path from an option and environment variables without touching the folder
 * itself. Both public resolvers end in one shared search, which reads variables only through the
 * lookup it is given. A choice carries either a path or an error text, never both.
 */
#include "engine/services/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/services/file_system.h"

namespace tc {
namespace {

std::optional<std::string> AbsoluteVariable(const EnvLookup& env, std::string_view name) {
    std::optional<std::string> v = env(name);
    if (!v || v->empty() || (*v)[0] != '/') {
        return std::nullopt;
    }
    return v;
}

// With the variable set to "share" and HOME to "/home/u", the relative value is passed over and
// the data folder becomes /home/u/.local/share/tidecatch.
FolderChoice Resolve(const EnvLookup& env, std::string_view variable, std::string_view homeTail) {
    if (auto base = AbsoluteVariable(env, variable)) {
        return {JoinPath(*base, "tidecatch"), {}};
    }
    if (auto home = AbsoluteVariable(env, "HOME")) {
        return {JoinPath(JoinPath(*home, homeTail), "tidecatch"), {}};
    }
    return {{},
            "no folder for the game's files: neither $" + std::string(variable) +
                " nor $HOME is set to an absolute path (pass --data-dir)"};
}

}  // namespace

EnvLookup ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const std::string key(name);
        if (const char* v = std::getenv(key.c_str())) {
            // A set but empty HOME returns here too, so it never reaches the password database.
            return std::string(v);
        }
        if (key == "HOME") {
            // No HOME (a service, a bare container): ask the password database.
            long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
            // sysconf gives -1 when it has no size to suggest.
            std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
            struct passwd pw;
            struct passwd* found = nullptr;
            // A user id without an entry also returns 0, with found left null. pw_dir points into
            // buf, so it is copied out.
            if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
                found->pw_dir) {
                return std::string(found->pw_dir);
            }
        }
        return std::nullopt;
    };
}

FolderChoice ResolveDataFolder(std::string_view dataDirOption, const EnvLookup& env) {
    // Taken as given: it may be relative, and no "tidecatch" is appended.
    if (!dataDirOption.empty()) {
        return {std::string(dataDirOption), {}};
    }
    return Resolve(env, "XDG_DATA_HOME", ".local/share");
}

FolderChoice ResolveStateFolder(const EnvLookup& env) {
    return Resolve(env, "XDG_STATE_HOME", ".local/state");
}

}  // namespace tc
