#include "engine/services/file_prefs.h"

#include <unistd.h>

#include <utility>

#include "engine/services/file_system.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace tc {
namespace {

constexpr unsigned kFileMode = 0600;
constexpr unsigned kFolderMode = 0700;
// Failures of the backup refresh are told apart from failures of the save itself.
constexpr int kBackupFailure = 1 << 16;

const char* HealthWords(ValueHealth health, bool present) {
    if (!present) {
        return "is missing";
    }
    return health == ValueHealth::Partial ? "is damaged" : "cannot be read";
}

}  // namespace

FilePrefs::FilePrefs(std::string folder, FileSystem& fs, const Clock& clock, Log& log,
                     CheckedKey checked)
    : folder_(std::move(folder)),
      path_(JoinPath(folder_, kFileName)),
      // Named after the writer, so that a second writer (which the folder lock should have
      // refused) can never rename away or truncate the first one's half-written file.
      tmpPath_(path_ + ".tmp-" + std::to_string(::getpid())),
      bakPath_(path_ + ".bak"),
      bakTmpPath_(path_ + ".bak.tmp-" + std::to_string(::getpid())),
      fs_(fs),
      clock_(clock),
      log_(log),
      checked_(std::move(checked)) {
    Open();
}

bool FilePrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string FilePrefs::GetString(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

void FilePrefs::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    if (auto it = foreign_.find(key); it != foreign_.end()) {
        foreign_.erase(it);
    }
    Persist();
}

FilePrefs::Loaded FilePrefs::Load(const std::string& path) {
    Loaded out;
    FsRead read = fs_.ReadFile(path, kMaxFileBytes);
    if (read.kind == FsRead::Kind::Absent) {
        return out;
    }
    if (read.kind == FsRead::Kind::Failed) {
        // No permission, too many open files, an I/O error: nothing is known about the bytes,
        // so the file is not damaged, only out of reach for now.
        out.kind = read.NameHoldsNoFileOfOurs() ? Loaded::Kind::Damaged : Loaded::Kind::Unreadable;
        out.why = "cannot be read: " + read.error;
        return out;
    }
    out.kind = Loaded::Kind::Damaged;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(read.bytes);
    } catch (const nlohmann::json::exception& e) {
        out.why = std::string("is not valid JSON: ") + e.what();
        return out;
    }
    if (!json.is_object()) {
        out.why = std::string("holds ") + json.type_name() + ", not an object of key -> text";
        return out;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_string()) {
            out.values.emplace(key, value.get<std::string>());
            continue;
        }
        // Quoted as the file has it, with control characters escaped (one line).
        out.skipped += std::string(out.skipped.empty() ? "" : ", ") + "\"" + OnOneLine(key) +
                       "\" (" + value.type_name() + ")";
        out.foreign.emplace(key, std::move(value));
    }
    out.kind = Loaded::Kind::Ok;
    out.bytes = std::move(read.bytes);
    return out;
}

ValueHealth FilePrefs::HealthOf(const Loaded& file) const {
    if (file.kind != Loaded::Kind::Ok) {
        return ValueHealth::Unreadable;
    }
    if (checked_.key.empty() || !checked_.check) {
        return ValueHealth::Sound;
    }
    auto it = file.values.find(checked_.key);
    return it == file.values.end() ? ValueHealth::Unreadable : checked_.check(it->second);
}

ResultOf<std::string> FilePrefs::MoveAside(const std::string& path) {
    std::string aside;
    const FsStatus s =
        MoveAsideUnique(fs_, path, path + ".damaged-" + clock_.Now().ToFileStamp(), aside);
    if (!s)
        return ResultOf<std::string>::Failed(s.error);
    (void)fs_.SyncFolder(folder_);  // the file is aside either way; durability is a bonus here
    return ResultOf<std::string>::Ok(std::move(aside));
}

void FilePrefs::Take(Loaded&& file) {
    values_ = std::move(file.values);
    foreign_ = std::move(file.foreign);
}

void FilePrefs::Tell(const std::string& part) {
    told_ += (told_.empty() ? "" : "; ") + part;
}

void FilePrefs::TellSkipped(const Loaded& file, const std::string& path) {
    if (!file.skipped.empty()) {
        Tell(path + ": skipped members that are not texts (kept in the file as they are): " +
             file.skipped);
    }
}

void FilePrefs::FlushTold() {
    if (!told_.empty()) {
        log_.Error(told_);
        told_.clear();
    }
}

void FilePrefs::StayInMemory(const std::string& path, const std::string& error) {
    Tell("it could not be moved aside (" + error +
         "), so it is left untouched and preferences are kept in memory only");
    memoryOnly_ = true;
    unsavedReason_ = path + " is damaged and could not be moved aside, so nothing was saved";
    FlushTold();
}

void FilePrefs::Refuse(const std::string& path, const Loaded& file) {
    // Playing on would start a new game over a save that is only out of reach: nothing is moved
    // or written, and the owner stops with this reason.
    memoryOnly_ = true;
    values_.clear();
    foreign_.clear();
    openFailure_ = path + " " + file.why + " (it is left as it is)";
    unsavedReason_ = openFailure_;
    FlushTold();  // what was already done (a damaged prefs.json moved aside) is told as well
    log_.Error(openFailure_);
}

bool FilePrefs::SetAsideDamaged(const std::string& path, const std::string& what) {
    Tell(path + " " + what);
    const ResultOf<std::string> aside = MoveAside(path);
    if (!aside) {
        StayInMemory(path, aside.error);
        return false;
    }
    Tell("moved aside as " + aside.value);
    return true;
}

void FilePrefs::RemoveStaleTemporaries() {
    // Left over from a write of this process id that was cut short, or from a build that named
    // them without it; never the only copy of anything. Another writer's names are its own.
    for (const std::string& stale : {tmpPath_, bakTmpPath_, path_ + ".tmp", path_ + ".bak.tmp"}) {
        if (fs_.Exists(stale)) {
            (void)fs_.Remove(stale);
        }
    }
}

void FilePrefs::Open() {
    if (FsStatus s = fs_.MakeFolders(folder_, kFolderMode); !s) {
        log_.Error("cannot create the data folder: " + s.error);
    }
    RemoveStaleTemporaries();

    Loaded main = Load(path_);
    switch (main.kind) {
        case Loaded::Kind::Unreadable:
            return Refuse(path_, main);
        case Loaded::Kind::Ok:
            return OpenReadable(std::move(main));
        case Loaded::Kind::Damaged:
            if (!SetAsideDamaged(path_, main.why)) {
                return;
            }
            break;
        case Loaded::Kind::Absent:
            break;
    }
    RestoreFromBackup(main.kind == Loaded::Kind::Absent);
}

void FilePrefs::OpenReadable(Loaded&& main) {
    const ValueHealth mainHealth = HealthOf(main);
    if (mainHealth != ValueHealth::Sound) {
        Loaded bak = Load(bakPath_);
        if (bak.kind == Loaded::Kind::Unreadable) {
            // The backup may hold the better record; choosing without it could lose it.
            return Refuse(bakPath_, bak);
        }
        if (bak.kind == Loaded::Kind::Ok && HealthOf(bak) > mainHealth) {
            return TakeRecordFromBackup(std::move(main), mainHealth, bak);
        }
    }
    if (!checked_.key.empty() && main.values.count(checked_.key) == 0) {
        return KeepAsideWithoutRecord(std::move(main));
    }
    TellSkipped(main, path_);
    currentBytes_ = main.bytes;
    haveCurrentFile_ = true;
    Take(std::move(main));
    FlushTold();
}

void FilePrefs::TakeRecordFromBackup(Loaded&& main, ValueHealth mainHealth, const Loaded& bak) {
    // The rest of prefs.json is newer and sound; only the checked value comes from the backup.
    // The whole file is kept aside first, with the text that failed.
    const bool present = main.values.count(checked_.key) != 0;
    Tell(path_ + ": \"" + checked_.key + "\" " + HealthWords(mainHealth, present));
    const ResultOf<std::string> aside = MoveAside(path_);
    main.values.insert_or_assign(checked_.key, bak.values.at(checked_.key));
    main.foreign.erase(checked_.key);
    if (!aside) {
        Take(std::move(main));
        return StayInMemory(path_, aside.error);
    }
    Tell("moved aside as " + aside.value + "; took \"" + checked_.key + "\" from " + bakPath_);
    TellSkipped(main, path_);
    Take(std::move(main));
    FlushTold();
    Persist();  // prefs.json again; the .bak stays as it is
}

void FilePrefs::KeepAsideWithoutRecord(Loaded&& main) {
    // Every file the game writes holds the checked key; one without it was damaged or edited,
    // and what it does hold is kept aside before the first set replaces it.
    Tell(path_ + ": \"" + checked_.key + "\" is missing and there is no backup of it");
    const ResultOf<std::string> aside = MoveAside(path_);
    if (!aside) {
        Take(std::move(main));
        return StayInMemory(path_, aside.error);
    }
    Tell("moved aside as " + aside.value + "; its other values are kept");
    TellSkipped(main, path_);
    Take(std::move(main));
    FlushTold();
}

void FilePrefs::RestoreFromBackup(bool mainMissing) {
    Loaded bak = Load(bakPath_);
    switch (bak.kind) {
        case Loaded::Kind::Unreadable:
            return Refuse(bakPath_, bak);
        case Loaded::Kind::Ok:
            Tell(mainMissing ? path_ + " is missing; restored the preferences from " + bakPath_
                             : "restored the preferences from " + bakPath_);
            TellSkipped(bak, bakPath_);
            Take(std::move(bak));
            FlushTold();
            Persist();  // prefs.json again; the .bak stays as it is
            return;
        case Loaded::Kind::Damaged:
            if (!SetAsideDamaged(bakPath_, bak.why)) {
                return;
            }
            break;
        case Loaded::Kind::Absent:
            break;
    }
    if (!told_.empty()) {
        Tell("no readable preferences in " + folder_ + ", so the store starts empty");
        FlushTold();
    }
}

void FilePrefs::ReportWriteFailure(const std::string& message, int code) {
    unsavedReason_ = message;
    lastWriteOk_ = false;
    // A full disk fails every save in a row; the player hears of each kind of fault once.
    if (failureKindsTold_.insert(code).second) {
        log_.Error(message + "; the values are kept in memory and every change tries again");
    }
}

void FilePrefs::Persist() {
    if (memoryOnly_) {
        lastWriteOk_ = false;
        return;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : foreign_) {
        json[key] = value;
    }
    for (const auto& [key, value] : values_) {
        json[key] = value;
    }
    const std::string bytes =
        json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    auto fail = [&](const FsStatus& s) {
        ReportWriteFailure("could not save the preferences to " + path_ + ": " + s.error, s.code);
        if (fs_.Exists(tmpPath_)) {
            (void)fs_.Remove(tmpPath_);
        }
    };

    if (FsStatus s = fs_.WriteFile(tmpPath_, bytes, kFileMode); !s) {
        return fail(s);
    }
    if (FsStatus s = fs_.SyncFile(tmpPath_); !s) {
        return fail(s);
    }
    if (haveCurrentFile_) {
        // The backup is a safety net; failing to refresh it must not stop the save itself.
        FsStatus s = fs_.WriteFile(bakTmpPath_, currentBytes_, kFileMode);
        if (s) {
            s = fs_.SyncFile(bakTmpPath_);
        }
        if (s) {
            s = fs_.Rename(bakTmpPath_, bakPath_);
        }
        if (!s && failureKindsTold_.insert(kBackupFailure + s.code).second) {
            log_.Error("could not refresh the backup " + bakPath_ + ": " + s.error);
        }
        if (!s && fs_.Exists(bakTmpPath_)) {
            (void)fs_.Remove(bakTmpPath_);
        }
    }
    if (FsStatus s = fs_.Rename(tmpPath_, path_); !s) {
        return fail(s);
    }
    currentBytes_ = bytes;
    haveCurrentFile_ = true;
    if (FsStatus s = fs_.SyncFolder(folder_); !s) {
        return ReportWriteFailure(
            "saved the preferences to " + path_ + " but could not make it durable: " + s.error,
            s.code);
    }
    lastWriteOk_ = true;
    unsavedReason_.clear();
}

}  // namespace tc
