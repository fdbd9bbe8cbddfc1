#pragma once
// Where the preferences tests keep the store on their fake disk, and the names its files get.

#include <unistd.h>

#include <string>

namespace prefs_paths {

inline const std::string kFolder = "/data/tidecatch";
inline const std::string kMain = kFolder + "/prefs.json";
inline const std::string kBak = kMain + ".bak";
// The temporary files are named after the writer: this test process.
inline const std::string kTmp = kMain + ".tmp-" + std::to_string(::getpid());
inline const std::string kBakTmp = kBak + ".tmp-" + std::to_string(::getpid());

}  // namespace prefs_paths
