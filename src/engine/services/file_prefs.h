#pragma once
// The preferences store on disk: prefs.json in the data folder, one JSON object of key -> text.
//
// Every set is written through at once, crash-safely: the new text goes to prefs.json.tmp, which
// is fsynced and renamed over prefs.json, and then the folder is fsynced. Before the rename the
// text of the file being replaced is kept as prefs.json.bak (written the same way), so the
// previous good state survives even a file that is later damaged on disk.
//
// Opening: a prefs.json that cannot be read or does not parse as an object of texts is never
// deleted or overwritten: it is renamed prefs.json.damaged-<yyyyMMdd-HHmmss>[-n] (the error names
// it) and prefs.json.bak is tried (a damaged .bak is moved aside the same way) before starting
// empty. If a damaged file cannot be moved aside, the store keeps its values in memory only and
// writes nothing, so the damaged file stays as it is.
//
// Files are created 0600 and the folder 0700. A failed write is logged with the file and the
// reason; the values stay in memory (later gets in this run return them) and the next set tries
// again with everything.

#include <map>
#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace tc {

class FileSystem;
class Clock;
class Log;

class FilePrefs final : public PrefsStore {
  public:
    static constexpr std::string_view kFileName = "prefs.json";

    // Opens the store in `folder`, creating the folder when needed. The file system, clock (for
    // the names of damaged files) and log are borrowed and must outlive the store.
    FilePrefs(std::string folder, FileSystem& fs, const Clock& clock, Log& log);

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;

    const std::string& filePath() const { return path_; }
    // False when the last set could not be written (see the log for why).
    bool lastWriteOk() const { return lastWriteOk_; }

  private:
    using Values = std::map<std::string, std::string, std::less<>>;

    void Open();
    // Reads and parses one file; "absent" leaves *why empty and returns false.
    bool Load(const std::string& path, Values& into, std::string& bytes, std::string& why);
    // Renames a damaged file aside; the new name, or empty (and a logged error) when it failed.
    std::string MoveAside(const std::string& path, const std::string& why);
    void Persist();

    std::string folder_, path_, tmpPath_, bakPath_, bakTmpPath_;
    FileSystem& fs_;
    const Clock& clock_;
    Log& log_;
    Values values_;
    std::string currentBytes_;  // the exact bytes of the file now at path_
    bool haveCurrentFile_ = false;
    bool memoryOnly_ = false;
    bool lastWriteOk_ = true;
};

}  // namespace tc
