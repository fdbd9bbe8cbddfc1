#pragma once
// The preferences store on disk: prefs.json in the data folder, one JSON object of key -> text.
//
// Every set is written through at once, crash-safely: the new text goes to prefs.json.tmp-<pid>,
// which is fsynced and renamed over prefs.json, and then the folder is fsynced. Before the rename
// the text of the file being replaced is kept as prefs.json.bak (written the same way), so the
// previous good state survives even a file that is later damaged on disk.
//
// Opening, in order:
// - prefs.json is read only when it is a regular file of at most kMaxFileBytes (never through a
//   link, never blocking on a FIFO). Anything else, and a file that does not parse as a JSON
//   object, is damaged. A file that is there but cannot be opened or read (no permission, too
//   many open files, an I/O error) is not damage: it is left as it is, the store holds nothing
//   and writes nothing, and openFailure() says why (the same for the backup when it is needed).
// - A member whose value is not a text (a key someone else added, a mistyped value) is skipped
//   and named in the log; it is never a reason to drop the rest of the file. Such members are
//   written back unchanged, so nothing in the file is lost.
// - A checked key (the save record, see CheckKey) whose value in prefs.json cannot be read, or
//   is missing, while prefs.json.bak holds one that reads better, counts as damage as well:
//   the backup's value is taken and everything else in prefs.json is kept. A prefs.json without
//   the checked key and no backup holding it is kept aside too (every file the game writes has
//   it), with its values kept in the store.
// - A damaged prefs.json is never deleted or overwritten: it is renamed
//   prefs.json.damaged-<yyyyMMdd-HHmmss>[-n], and prefs.json.bak is tried (a damaged .bak is
//   moved aside the same way) before starting empty. While prefs.json is rewritten from the
//   backup, the backup itself is left as it is. If a damaged file cannot be moved aside, the
//   store keeps its values in memory only and writes nothing, so the damaged file stays as it is.
// - Whatever was found is told in one error line.
//
// Files are created 0600 and the folder 0700. A failed write is logged with the file and the
// reason, once per kind of failure (a full disk is told once, not at every set); the values stay
// in memory (later gets in this run return them) and the next set tries again with everything.
// unsavedReason() says whether everything set so far has reached the disk.

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/prefs.h"
#include "platform/result.h"

namespace tc {

class FileSystem;
class Clock;
class Log;

class FilePrefs final : public PrefsStore {
  public:
    static constexpr std::string_view kFileName = "prefs.json";
    // Far above any real save (a few hundred bytes); a larger file is damage, not a save.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    // Says how much of a stored text its owner can read.
    using ValueCheck = std::function<ValueHealth(std::string_view text)>;
    struct CheckedKey {
        std::string key;
        ValueCheck check;
    };

    // Opens the store in `folder`, creating the folder when needed. The file system, clock (for
    // the names of damaged files) and log are borrowed and must outlive the store. `checked`
    // names a key whose value decides between prefs.json and its backup (empty key: none).
    FilePrefs(std::string folder, FileSystem& fs, const Clock& clock, Log& log,
              CheckedKey checked = {});

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;

    const std::string& filePath() const { return path_; }
    // False when the last set could not be written (see the log for why).
    bool lastWriteOk() const { return lastWriteOk_; }
    // Empty when every value set so far is on disk; otherwise why not, for the player.
    const std::string& unsavedReason() const { return unsavedReason_; }
    // Not empty when prefs.json or its backup exists but could not be read (no permission, too
    // many open files, an I/O error): the store then holds nothing, writes nothing and leaves
    // both files as they are, and its owner should stop rather than play over the save.
    const std::string& openFailure() const { return openFailure_; }

  private:
    using Values = std::map<std::string, std::string, std::less<>>;
    // Members that are not texts, kept as they were found.
    using Foreign = std::map<std::string, nlohmann::json, std::less<>>;

    struct Loaded {
        // Unreadable: it could not be opened or read (no permission, too many open files, an
        // I/O error), which says nothing about its bytes. Damaged: its bytes do not parse, or
        // the name holds something that is not a file of ours.
        enum class Kind { Absent, Unreadable, Damaged, Ok } kind = Kind::Absent;
        Values values;
        Foreign foreign;
        std::string bytes;
        std::string why;      // when Damaged or Unreadable
        std::string skipped;  // members that are not texts, when Ok
    };

    // Opening, step by step (see the top of this file).
    void Open();
    void RemoveStaleTemporaries();
    void OpenReadable(Loaded&& main);
    void TakeRecordFromBackup(Loaded&& main, ValueHealth mainHealth, const Loaded& bak);
    void KeepAsideWithoutRecord(Loaded&& main);
    void RestoreFromBackup(bool mainMissing);
    // Moves a damaged file aside and tells it; false when it could not be moved (the store then
    // stays in memory only).
    bool SetAsideDamaged(const std::string& path, const std::string& what);
    void StayInMemory(const std::string& path, const std::string& error);
    void Refuse(const std::string& path, const Loaded& file);
    // Everything found while opening is told in one error line.
    void Tell(const std::string& part);
    void TellSkipped(const Loaded& file, const std::string& path);
    void FlushTold();

    Loaded Load(const std::string& path);
    ValueHealth HealthOf(const Loaded& file) const;
    // Renames a damaged file aside; the new name, or why it could not be moved.
    ResultOf<std::string> MoveAside(const std::string& path);
    void Take(Loaded&& file);
    void Persist();
    void ReportWriteFailure(const std::string& message, int code);

    std::string folder_, path_, tmpPath_, bakPath_, bakTmpPath_;
    FileSystem& fs_;
    const Clock& clock_;
    Log& log_;
    CheckedKey checked_;
    Values values_;
    Foreign foreign_;
    std::string currentBytes_;  // the exact bytes of the file now at path_
    bool haveCurrentFile_ = false;
    bool memoryOnly_ = false;
    bool lastWriteOk_ = true;
    std::string unsavedReason_;
    std::string openFailure_;
    std::string told_;
    std::set<int> failureKindsTold_;
};

}  // namespace tc
