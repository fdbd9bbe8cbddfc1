/*
 * Starts the page's file-system work from C++ and learns of its end through two exported
 * callbacks. LoadDataFolder keeps the ready function and mounts the folder;
 * tidecatch_storage_loaded runs it once loading has succeeded or failed. FlushDataFolder raises
 * g_flushing, and tidecatch_storage_flushed lowers it when no further pass is waiting. Loading
 * must come first, because it creates the page state that a flush consults.
 */
#include "web/browser_storage.h"

#include <emscripten.h>

#include <utility>

namespace tc::web {

namespace {

std::function<void()>& ReadyCallback() {
    static std::function<void()> ready;
    return ready;
}

bool g_flushing = false;

}  // namespace

// The page's JavaScript side: mounting, flushing, and the notice shown when the browser will
// not keep the game's progress. Module.tidecatchStorage holds its state. (The bodies pass
// through the C preprocessor: no "===" and no regular expressions.)
// clang-format off
EM_JS(void, tidecatch_storage_load, (const char* folder), {
    const path = UTF8ToString(folder);
    const storage = Module.tidecatchStorage = {ok : true, flushing : false, again : false};
    storage.notice = function(text) {
        const el = document.getElementById('notice');
        if (el) {
            el.textContent = text;
            el.hidden = false;
        }
        console.warn(text);
    };
    FS.mkdir(path);
    try {
        if (typeof indexedDB == 'undefined' || !indexedDB)
            throw new Error('no IndexedDB');
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        storage.ok = false;
        storage.notice('This browser does not let the game keep its progress (' + e.message +
                       '). You can play, but what you earn now is lost when the page closes.');
        // Nothing is mounted, so the folder stays in memory alone. This call happens before
        // LoadDataFolder returns, so ready may run inside it.
        _tidecatch_storage_loaded();
        return;
    }
    FS.syncfs(
        true, function(err) {
            if (err) {
                // Nothing is written back over a store that could not be read.
                storage.ok = false;
                storage.notice("The saved game could not be read from this browser's storage (" +
                               (err.message || err) + '). You can play, but progress made now is ' +
                               'not saved; the earlier save is left as it was.');
            }
            _tidecatch_storage_loaded();
        });
});

EM_JS(void, tidecatch_storage_flush, (), {
    const storage = Module.tidecatchStorage;
    if (!storage || !storage.ok) {
        // With no usable store the flush ends at once, which keeps the game from waiting for it.
        _tidecatch_storage_flushed(0);
        return;
    }
    if (storage.flushing) {
        // One flag is enough: two or three requests during a pass lead to a single further pass.
        storage.again = true;
        return;
    }
    storage.flushing = true;
    const run = function() {
        FS.syncfs(
            false, function(err) {
                if (err && !storage.failed) {
                    // Set once so that repeated failures show one notice; the first success
                    // afterwards hides it.
                    storage.failed = true;
                    const full = err.name == 'QuotaExceededError' ||
                                 String(err.message || err).toLowerCase().indexOf('quota') >= 0;
                    storage.notice(
                        full ? "The browser's storage for this page is full: the game " +
                                   'could not save. Free some space (or allow more) and ' +
                                   'keep the page open; the last save is kept.'
                             : "The game could not save to this browser's storage (" +
                                   (err.message || err) + '). The last save is kept.');
                } else if (!err && storage.failed) {
                    storage.failed = false;
                    const el = document.getElementById('notice');
                    if (el)
                        el.hidden = true;
                }
                // The repeat starts before completion is reported, so Flushing stays true in
                // between. The flag is cleared first, so a save during the repeat can ask for
                // another.
                if (storage.again) {
                    storage.again = false;
                    run();
                    return;
                }
                storage.flushing = false;
                _tidecatch_storage_flushed(err ? 1 : 0);
            });
    };
    run();
});
// clang-format on

void LoadDataFolder(std::function<void()> ready) {
    ReadyCallback() = std::move(ready);
    tidecatch_storage_load(kDataFolder);
}

void FlushDataFolder() {
    // Raised before the call, since without a store the page reports completion inside it; the
    // other order would leave the flag true.
    g_flushing = true;
    tidecatch_storage_flush();
}

bool Flushing() {
    return g_flushing;
}

}  // namespace tc::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void tidecatch_storage_loaded() {
    if (auto ready = std::move(tc::web::ReadyCallback()))
        ready();
}

// A failed flush also ends the wait, so the game goes on while the page shows the notice.
EMSCRIPTEN_KEEPALIVE void tidecatch_storage_flushed(int /*failed*/) {
    tc::web::g_flushing = false;
}
}
