#include "engine/services/file_prefs.h"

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
      tmpPath_(path_ + ".tmp"),
      bakPath_(path_ + ".bak"),
      bakTmpPath_(path_ + ".bak.tmp"),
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
    out.kind = Loaded::Kind::Damaged;
    if (read.kind == FsRead::Kind::Failed) {
        out.why = "cannot be read: " + read.error;
        return out;
    }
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

std::string FilePrefs::MoveAside(const std::string& path, std::string& error) {
    std::string aside;
    const FsStatus s =
        MoveAsideUnique(fs_, path, path + ".damaged-" + clock_.Now().ToFileStamp(), aside);
    if (!s) {
        error = s.error;
        return {};
    }
    fs_.SyncFolder(folder_);
    return aside;
}

void FilePrefs::Take(Loaded&& file) {
    values_ = std::move(file.values);
    foreign_ = std::move(file.foreign);
}

void FilePrefs::Open() {
    if (FsStatus s = fs_.MakeFolders(folder_, kFolderMode); !s) {
        log_.Error("cannot create the data folder: " + s.error);
    }
    // Left over from a write that was cut short; never the only copy of anything.
    for (const std::string& stale : {tmpPath_, bakTmpPath_}) {
        if (fs_.Exists(stale)) {
            fs_.Remove(stale);
        }
    }

    // Everything found is told in this one line.
    std::string told;
    auto tell = [&](const std::string& part) { told += (told.empty() ? "" : "; ") + part; };
    auto tellSkipped = [&](const Loaded& file, const std::string& path) {
        if (!file.skipped.empty()) {
            tell(path + ": skipped members that are not texts (kept in the file as they are): " +
                 file.skipped);
        }
    };
    auto stayInMemory = [&](const std::string& path, const std::string& error) {
        tell("it could not be moved aside (" + error +
             "), so it is left untouched and preferences are kept in memory only");
        memoryOnly_ = true;
        unsavedReason_ = path + " is damaged and could not be moved aside, so nothing was saved";
        log_.Error(told);
    };

    Loaded main = Load(path_);
    const ValueHealth mainHealth = HealthOf(main);
    if (main.kind == Loaded::Kind::Ok) {
        if (mainHealth != ValueHealth::Sound) {
            Loaded bak = Load(bakPath_);
            if (bak.kind == Loaded::Kind::Ok && HealthOf(bak) > mainHealth) {
                // The rest of prefs.json is newer and sound; only the checked value comes from
                // the backup. The whole file is kept aside first, with the text that failed.
                const bool present = main.values.count(checked_.key) != 0;
                tell(path_ + ": \"" + checked_.key + "\" " + HealthWords(mainHealth, present));
                std::string error;
                const std::string aside = MoveAside(path_, error);
                Loaded merged = std::move(main);
                merged.values.insert_or_assign(checked_.key, bak.values.at(checked_.key));
                merged.foreign.erase(checked_.key);
                if (aside.empty()) {
                    Take(std::move(merged));
                    return stayInMemory(path_, error);
                }
                tell("moved aside as " + aside + "; took \"" + checked_.key + "\" from " +
                     bakPath_);
                tellSkipped(merged, path_);
                Take(std::move(merged));
                log_.Error(told);
                Persist();  // prefs.json again; the .bak stays as it is
                return;
            }
        }
        if (!checked_.key.empty() && main.values.count(checked_.key) == 0) {
            // Every file the game writes holds the checked key; one without it was damaged or
            // edited, and what it does hold is kept aside before the first set replaces it.
            tell(path_ + ": \"" + checked_.key + "\" is missing and there is no backup of it");
            std::string error;
            const std::string aside = MoveAside(path_, error);
            if (aside.empty()) {
                Take(std::move(main));
                return stayInMemory(path_, error);
            }
            tell("moved aside as " + aside + "; its other values are kept");
            tellSkipped(main, path_);
            Take(std::move(main));
            log_.Error(told);
            return;
        }
        tellSkipped(main, path_);
        currentBytes_ = main.bytes;
        haveCurrentFile_ = true;
        Take(std::move(main));
        if (!told.empty()) {
            log_.Error(told);
        }
        return;
    }

    if (main.kind == Loaded::Kind::Damaged) {
        tell(path_ + " " + main.why);
        std::string error;
        const std::string aside = MoveAside(path_, error);
        if (aside.empty()) {
            return stayInMemory(path_, error);
        }
        tell("moved aside as " + aside);
    }

    Loaded bak = Load(bakPath_);
    if (bak.kind == Loaded::Kind::Ok) {
        tell(main.kind == Loaded::Kind::Absent
                 ? path_ + " is missing; restored the preferences from " + bakPath_
                 : "restored the preferences from " + bakPath_);
        tellSkipped(bak, bakPath_);
        Take(std::move(bak));
        log_.Error(told);
        Persist();  // prefs.json again; the .bak stays as it is
        return;
    }
    if (bak.kind == Loaded::Kind::Damaged) {
        tell(bakPath_ + " " + bak.why);
        std::string error;
        const std::string aside = MoveAside(bakPath_, error);
        if (aside.empty()) {
            return stayInMemory(bakPath_, error);
        }
        tell("moved aside as " + aside);
    }
    if (!told.empty()) {
        tell("no readable preferences in " + folder_ + ", so the store starts empty");
        log_.Error(told);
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
            fs_.Remove(tmpPath_);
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
            fs_.Remove(bakTmpPath_);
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
