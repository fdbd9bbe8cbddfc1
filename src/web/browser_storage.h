#pragma once
// The page's data folder (/data) kept in IndexedDB through emscripten's IDBFS. Loading it is
// the first thing the page does; then every finished save is flushed back, one flush at a time
// (a save during a flush is flushed again after it), and once more when the page is hidden or
// left. While a flush is under way the game waits, so nothing it calls saved is only in memory.
//
// Storage the browser refuses (no IndexedDB, private modes, a full quota) is told to the player
// on the page, in words, and the game plays on in memory; whatever the store held before stays
// as it was.

#include <functional>

namespace tc::web {

inline constexpr const char* kDataFolder = "/data";

// Mounts /data and fills it from IndexedDB, then calls `ready` (also when the store cannot be
// read; the page then says so).
void LoadDataFolder(std::function<void()> ready);
// Starts a flush of /data to IndexedDB (or queues one behind the flush under way).
void FlushDataFolder();
// True while a flush is under way or queued.
bool Flushing();

}  // namespace tc::web
