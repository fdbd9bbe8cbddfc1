#include "engine/services/file_prefs.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/services/file_system.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace tc {
namespace {

constexpr unsigned kFileMode = 0600;
constexpr unsigned kFolderMode = 0700;

std::string Serialize(const std::map<std::string, std::string, std::less<>>& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        json[key] = value;
    }
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

FilePrefs::FilePrefs(std::string folder, FileSystem& fs, const Clock& clock, Log& log)
    : folder_(std::move(folder)),
      path_(JoinPath(folder_, kFileName)),
      tmpPath_(path_ + ".tmp"),
      bakPath_(path_ + ".bak"),
      bakTmpPath_(path_ + ".bak.tmp"),
      fs_(fs),
      clock_(clock),
      log_(log) {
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
    Persist();
}

bool FilePrefs::Load(const std::string& path, Values& into, std::string& bytes, std::string& why) {
    FsRead read = fs_.ReadFile(path);
    if (read.kind == FsRead::Kind::Absent) {
        return false;
    }
    if (read.kind == FsRead::Kind::Failed) {
        why = "cannot be read: " + read.error;
        return false;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(read.bytes);
    } catch (const nlohmann::json::exception& e) {
        why = std::string("is not valid JSON: ") + e.what();
        return false;
    }
    if (!json.is_object()) {
        why = std::string("holds ") + json.type_name() + ", not an object of key -> text";
        return false;
    }
    Values values;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            // The key is quoted as the file has it, with control characters escaped (one line).
            why =
                "the value of \"" + OnOneLine(key) + "\" is " + value.type_name() + ", not a text";
            return false;
        }
        values.emplace(key, value.get<std::string>());
    }
    into = std::move(values);
    bytes = std::move(read.bytes);
    return true;
}

std::string FilePrefs::MoveAside(const std::string& path, const std::string& why) {
    const std::string base = path + ".damaged-" + clock_.Now().ToFileStamp();
    std::string aside = base;
    for (int n = 2; fs_.Exists(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    if (FsStatus s = fs_.Rename(path, aside); !s) {
        log_.Error(path + " " + why + "; it could not be moved aside (" + s.error +
                   "), so it is left untouched and preferences are kept in memory only");
        return {};
    }
    fs_.SyncFolder(folder_);
    log_.Error(path + " " + why + "; moved aside as " + aside);
    return aside;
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

    std::string why;
    if (Load(path_, values_, currentBytes_, why)) {
        haveCurrentFile_ = true;
        return;
    }
    const bool mainWasDamaged = !why.empty();
    if (mainWasDamaged && MoveAside(path_, why).empty()) {
        memoryOnly_ = true;
        return;
    }

    why.clear();
    std::string bakBytes;
    if (Load(bakPath_, values_, bakBytes, why)) {
        log_.Error(mainWasDamaged
                       ? "restored the preferences from " + bakPath_
                       : path_ + " is missing; restored the preferences from " + bakPath_);
        Persist();  // prefs.json again; the .bak stays as it is
        return;
    }
    if (!why.empty() && MoveAside(bakPath_, why).empty()) {
        memoryOnly_ = true;
        return;
    }
    if (mainWasDamaged || !why.empty()) {
        log_.Error("no readable preferences in " + folder_ + "; starting with an empty store");
    }
}

void FilePrefs::Persist() {
    if (memoryOnly_) {
        lastWriteOk_ = false;
        return;
    }
    const std::string bytes = Serialize(values_);
    auto fail = [&](const FsStatus& s) {
        log_.Error("could not save the preferences to " + path_ + ": " + s.error +
                   "; the values are kept in memory and the next change tries again");
        if (fs_.Exists(tmpPath_)) {
            fs_.Remove(tmpPath_);
        }
        lastWriteOk_ = false;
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
        if (!s) {
            log_.Error("could not refresh the backup " + bakPath_ + ": " + s.error);
        }
    }
    if (FsStatus s = fs_.Rename(tmpPath_, path_); !s) {
        return fail(s);
    }
    currentBytes_ = bytes;
    haveCurrentFile_ = true;
    if (FsStatus s = fs_.SyncFolder(folder_); !s) {
        log_.Error("saved the preferences to " + path_ +
                   " but could not make it durable: " + s.error);
        lastWriteOk_ = false;
        return;
    }
    lastWriteOk_ = true;
}

}  // namespace tc
