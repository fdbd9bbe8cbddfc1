#pragma once
// A file system in front of a FakeFileSystem that fails chosen steps with a chosen reason, for
// the failures the fake itself does not make (a failing sync, a read-only folder, a reason
// other than a full disk).

#include <functional>
#include <string>
#include <string_view>

#include "engine/services/file_system.h"
#include "fake_file_system.h"

// The file-system seam with faults of a chosen reason: `fault(op, path)` returns the reason a
// step fails with, or "" to let it through to the fake disk. Ops: mkdir, read, append, sync,
// rename, syncdir.
class FaultyFileSystem final : public tc::FileSystem {
  public:
    explicit FaultyFileSystem(FakeFileSystem& disk) : disk_(disk) {}
    std::function<std::string(const std::string& op, const std::string& path)> fault;

    using tc::FileSystem::ReadFile;
    tc::FsRead ReadFile(const std::string& path, std::size_t maxBytes) override {
        if (std::string why = Why("read", path); !why.empty()) {
            return {tc::FsRead::Kind::Failed, "", path + ": " + why};
        }
        return disk_.ReadFile(path, maxBytes);
    }
    bool Exists(const std::string& path) override { return disk_.Exists(path); }
    tc::FsStatus MakeFolders(const std::string& path, unsigned mode) override {
        return Or("mkdir", path, [&] { return disk_.MakeFolders(path, mode); });
    }
    tc::FsStatus WriteFile(const std::string& path, std::string_view bytes,
                           unsigned mode) override {
        return Or("write", path, [&] { return disk_.WriteFile(path, bytes, mode); });
    }
    tc::FsStatus AppendFile(const std::string& path, std::string_view bytes,
                            unsigned mode) override {
        return Or("append", path, [&] { return disk_.AppendFile(path, bytes, mode); });
    }
    tc::FsStatus SyncFile(const std::string& path) override {
        return Or("sync", path, [&] { return disk_.SyncFile(path); });
    }
    tc::FsStatus Rename(const std::string& from, const std::string& to) override {
        return Or("rename", from, [&] { return disk_.Rename(from, to); });
    }
    tc::FsStatus RenameNoReplace(const std::string& from, const std::string& to) override {
        return Or("rename", from, [&] { return disk_.RenameNoReplace(from, to); });
    }
    tc::FsStatus Remove(const std::string& path) override { return disk_.Remove(path); }
    tc::FsStatus SyncFolder(const std::string& path) override {
        return Or("syncdir", path, [&] { return disk_.SyncFolder(path); });
    }

  private:
    std::string Why(const std::string& op, const std::string& path) const {
        return fault ? fault(op, path) : "";
    }
    tc::FsStatus Or(const std::string& op, const std::string& path,
                    const std::function<tc::FsStatus()>& step) {
        if (std::string why = Why(op, path); !why.empty()) {
            return {path + ": " + why};
        }
        return step();
    }
    FakeFileSystem& disk_;
};
