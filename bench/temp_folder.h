#pragma once
// A temporary folder for a benchmark's files: never the real home or data folder.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

// A folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tidecatch-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

    // Points the game's data and state folders ($XDG_DATA_HOME, $XDG_STATE_HOME: the log goes
    // there) into this folder, so that nothing a benchmark plays lands in the real home.
    void UseForGameFolders() const {
        ::setenv("XDG_DATA_HOME", (path_ + "/share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (path_ + "/state").c_str(), 1);
    }

  private:
    std::string path_;
};

}  // namespace bench
