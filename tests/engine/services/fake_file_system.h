#pragma once
// An in-memory file system that knows what would survive a power cut.
//
// Like a real disk with a write-back cache, nothing is durable until it is synced: a file's
// bytes need SyncFile, and the folder entries (creations, renames, removals) need SyncFolder.
// PowerCut() throws away everything not yet durable. CrashAfter(n) makes the (n+1)-th step
// throw SimulatedCrash, as if the process died right there; combine the two to see what a crash
// at that step leaves on disk. Folders are not modelled beyond the paths' text: every path lives
// in one flat table, and MakeFolders just records the mode. Truncating a file by rewriting it is
// taken to reach the disk at once (the worst case), so an in-place rewrite shows up as lost data.

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/file_system.h"

struct SimulatedCrash {
    int step;
};

// Counts the steps that change the disk; once the budget is spent the next step throws
// SimulatedCrash. A negative budget never runs out.
class CrashBudget {
  public:
    explicit CrashBudget(int stepsLeft = -1) : left_(stepsLeft) {}
    void Set(int stepsLeft) { left_ = stepsLeft; }
    int steps() const { return steps_; }
    void Step() {
        ++steps_;
        if (left_ == 0) {
            throw SimulatedCrash{steps_};
        }
        if (left_ > 0) {
            --left_;
        }
    }

  private:
    int left_;
    int steps_ = 0;
};

class FakeFileSystem final : public tc::FileSystem {
  public:
    struct Inode {
        std::string bytes, durableBytes;
        unsigned mode = 0;
    };

    // A file that is already on disk, durably.
    void Put(const std::string& path, const std::string& bytes, unsigned mode = 0600) {
        auto node = std::make_shared<Inode>(Inode{bytes, bytes, mode});
        entries_[path] = node;
        durableEntries_[path] = node;
    }
    std::optional<std::string> Contents(const std::string& path) const {
        auto it = entries_.find(path);
        if (it == entries_.end()) {
            return std::nullopt;
        }
        return it->second->bytes;
    }
    std::optional<unsigned> Mode(const std::string& path) const {
        auto it = entries_.find(path);
        if (it == entries_.end()) {
            return std::nullopt;
        }
        return it->second->mode;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& [path, node] : entries_) {
            out.push_back(path);
        }
        return out;
    }

    void CrashAfter(int steps) { budget_.Set(steps); }
    int steps() const { return budget_.steps(); }
    void PowerCut() {
        entries_ = durableEntries_;
        for (auto& [path, node] : entries_) {
            node->bytes = node->durableBytes;
        }
        budget_.Set(-1);
    }
    // Makes a step fail (as a full disk would) instead of crashing. Reads fail with an I/O
    // error; the other steps with `err` (by default a full disk).
    void FailWhen(std::function<bool(const std::string& op, const std::string& path)> fail,
                  int err = ENOSPC) {
        fail_ = std::move(fail);
        failCode_ = err;
    }
    // The reason failing reads give (an I/O error unless told otherwise).
    void ReadsFailWith(int err) { readFailCode_ = err; }
    // How many steps failed on purpose so far.
    int failuresInjected() const { return failures_; }
    std::map<std::string, unsigned> folders;

    using tc::FileSystem::ReadFile;
    tc::FsRead ReadFile(const std::string& path, std::size_t maxBytes) override {
        tc::FsRead r;
        if (Failing("read", path)) {
            r.kind = tc::FsRead::Kind::Failed;
            r.error = path + ": " + std::strerror(readFailCode_);
            r.code = readFailCode_;
            return r;
        }
        auto it = entries_.find(path);
        if (it == entries_.end()) {
            r.kind = tc::FsRead::Kind::Absent;
            return r;
        }
        if (it->second->bytes.size() > maxBytes) {
            r.kind = tc::FsRead::Kind::Failed;
            r.error = path + ": is larger than " + std::to_string(maxBytes) + " bytes";
            r.code = EFBIG;
            return r;
        }
        r.kind = tc::FsRead::Kind::Ok;
        r.bytes = it->second->bytes;
        return r;
    }
    bool Exists(const std::string& path) override { return entries_.count(path) != 0; }
    tc::FsStatus MakeFolders(const std::string& path, unsigned mode) override {
        Step();
        folders.emplace(path, mode);
        return {};
    }
    tc::FsStatus WriteFile(const std::string& path, std::string_view bytes,
                           unsigned mode) override {
        Step();
        if (Failing("write", path)) {
            return Failure(path);
        }
        // Truncating an existing file may reach the disk before the new bytes do.
        Inode& node = Node(path);
        node.bytes = std::string(bytes);
        node.durableBytes.clear();
        node.mode = mode;
        return {};
    }
    tc::FsStatus AppendFile(const std::string& path, std::string_view bytes,
                            unsigned mode) override {
        Step();
        if (Failing("append", path)) {
            return Failure(path);
        }
        Node(path).bytes += bytes;
        Node(path).mode = mode;
        return {};
    }
    tc::FsStatus SyncFile(const std::string& path) override {
        Step();
        if (Failing("sync", path)) {
            return Failure(path);
        }
        auto it = entries_.find(path);
        if (it == entries_.end()) {
            return {path + ": No such file or directory"};
        }
        it->second->durableBytes = it->second->bytes;
        return {};
    }
    tc::FsStatus Rename(const std::string& from, const std::string& to) override {
        Step();
        auto it = entries_.find(from);
        if (Failing("rename", from)) {
            return Failure(from + " -> " + to);
        }
        if (it == entries_.end()) {
            return {from + " -> " + to + ": No such file or directory", ENOENT};
        }
        auto node = it->second;
        entries_.erase(it);
        entries_[to] = node;
        return {};
    }
    tc::FsStatus RenameNoReplace(const std::string& from, const std::string& to) override {
        if (entries_.count(to) != 0) {
            return {from + " -> " + to + ": File exists", EEXIST};
        }
        return Rename(from, to);
    }
    tc::FsStatus Remove(const std::string& path) override {
        Step();
        if (entries_.erase(path) == 0) {
            return {path + ": No such file or directory"};
        }
        return {};
    }
    tc::FsStatus SyncFolder(const std::string& path) override {
        Step();
        if (Failing("syncfolder", path)) {
            return Failure(path);
        }
        durableEntries_ = entries_;
        return {};
    }

  private:
    void Step() { budget_.Step(); }
    bool Failing(const std::string& op, const std::string& path) {
        if (fail_ && fail_(op, path)) {
            ++failures_;
            return true;
        }
        return false;
    }
    tc::FsStatus Failure(const std::string& what) const {
        return {what + ": " + std::strerror(failCode_), failCode_};
    }
    Inode& Node(const std::string& path) {
        auto& node = entries_[path];
        if (!node) {
            node = std::make_shared<Inode>();
        }
        return *node;
    }

    std::map<std::string, std::shared_ptr<Inode>> entries_, durableEntries_;
    std::function<bool(const std::string&, const std::string&)> fail_;
    int failCode_ = ENOSPC;
    int readFailCode_ = EIO;
    int failures_ = 0;
    CrashBudget budget_;
};
