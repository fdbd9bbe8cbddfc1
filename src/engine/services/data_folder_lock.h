#pragma once
// One game per data folder. Two games writing one save would each overwrite the other's
// progress without a word, so a game holds an exclusive advisory lock (flock) on
// <data folder>/tidecatch.lock for as long as it runs. The kernel drops the lock when the process
// ends, however it ends, so a killed game never leaves the folder locked; the file itself stays
// and only tells the process id of the game holding it.

#include <string>

#include "platform/result.h"

namespace tc {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "tidecatch.lock";

    // Takes the lock on `folder` (which must exist). A failure says why: another game is using
    // the folder ("another tidecatch (pid N) is using DIR"), or the lock file could not be
    // opened.
    Result Acquire(const std::string& folder);
    // Lets go of the lock (the destructor does too).
    void Release();
    bool held() const { return fd_ >= 0; }

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    // A held lock can be handed on (the window runner takes it before the window opens and
    // hands it to the game); the one it came from then holds nothing.
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;

  private:
    int fd_ = -1;
};

}  // namespace tc
