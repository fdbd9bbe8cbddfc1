#pragma once
// The data folder in a browser: files live in emscripten's in-memory file system, copied to
// IndexedDB by a flush. Every durable write ends with a folder sync (the crash-safe write's last
// step), and that is where the flush is asked for, so what the game called saved reaches the
// browser's store before the game goes on (the page holds the game's steps until it has).

#include <functional>
#include <utility>

#include "engine/services/file_system.h"

namespace tc::web {

class FlushingFileSystem final : public FileSystem {
  public:
    explicit FlushingFileSystem(std::function<void()> flush) : flush_(std::move(flush)) {}

    using FileSystem::ReadFile;
    FsRead ReadFile(const std::string& path, std::size_t maxBytes) override {
        return files_.ReadFile(path, maxBytes);
    }
    bool Exists(const std::string& path) override { return files_.Exists(path); }
    FsStatus MakeFolders(const std::string& path, unsigned mode) override {
        return files_.MakeFolders(path, mode);
    }
    FsStatus WriteFile(const std::string& path, std::string_view bytes, unsigned mode) override {
        return files_.WriteFile(path, bytes, mode);
    }
    FsStatus AppendFile(const std::string& path, std::string_view bytes, unsigned mode) override {
        return files_.AppendFile(path, bytes, mode);
    }
    FsStatus SyncFile(const std::string& path) override { return files_.SyncFile(path); }
    FsStatus Rename(const std::string& from, const std::string& to) override {
        return files_.Rename(from, to);
    }
    FsStatus RenameNoReplace(const std::string& from, const std::string& to) override {
        return files_.RenameNoReplace(from, to);
    }
    FsStatus Remove(const std::string& path) override { return files_.Remove(path); }
    FsStatus SyncFolder(const std::string& path) override {
        FsStatus status = files_.SyncFolder(path);
        if (status)
            flush_();
        return status;
    }

  private:
    PosixFileSystem files_;
    std::function<void()> flush_;
};

}  // namespace tc::web
