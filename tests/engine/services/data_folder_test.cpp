/*
 * Checks how the data and state folders are chosen from an explicit option and the environment.
 * Each row's variables go through Env, a lookup over a plain map, so the rows need no changes to
 * the real environment. The option affects just the data folder; the state folder is resolved from
 * the variables alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/services/data_folder.h"

namespace {

tc::EnvLookup Env(std::map<std::string, std::string> vars) {
    // Captures the map by copy because the returned lookup outlives the parameter. An unset
    // variable gives nullopt, which keeps it distinct from one set to an empty string.
    return [vars](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

// The option is used as given, even when relative. An empty or relative XDG_DATA_HOME is passed
// over in favour of HOME, and a trailing slash is not doubled: "/x/" gives "/x/tidecatch".
TEST(DataFolder, ChoiceOrder) {
    const struct {
        const char* option;
        std::map<std::string, std::string> env;
        const char* data;  // empty: no folder (an error instead)
        const char* state;
    } cases[] = {
        {"/opt/run",
         {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/p"}},
         "/opt/run",
         "/home/p/.local/state/tidecatch"},
        {"rel/dir", {}, "rel/dir", ""},
        {"",
         {{"XDG_DATA_HOME", "/x/"}, {"XDG_STATE_HOME", "/s"}, {"HOME", "/home/p"}},
         "/x/tidecatch",
         "/s/tidecatch"},
        {"",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/tidecatch",
         "/home/p/.local/state/tidecatch"},
        {"",
         {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/tidecatch",
         "/home/p/.local/state/tidecatch"},
        {"",
         {{"HOME", "/home/p/"}},
         "/home/p/.local/share/tidecatch",
         "/home/p/.local/state/tidecatch"},
        {"", {}, "", ""},
        {"", {{"HOME", ""}}, "", ""},
    };
    for (const auto& c : cases) {
        const tc::FolderChoice data = tc::ResolveDataFolder(c.option, Env(c.env));
        const tc::FolderChoice state = tc::ResolveStateFolder(Env(c.env));
        EXPECT_EQ(data.path, c.data) << c.option;
        EXPECT_EQ(state.path, c.state) << c.option;
        // Exactly one of path and error is filled.
        EXPECT_EQ(data.error.empty(), !data.path.empty());
        if (data.path.empty()) {
            EXPECT_NE(data.error.find("--data-dir"), std::string::npos) << data.error;
        }
    }
}

}  // namespace
