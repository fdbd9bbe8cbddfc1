// The browser's entry point: load the data folder from IndexedDB, then start the game and hand
// its frames to the page's loop.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "web/browser_storage.h"
#include "web/web_game.h"

namespace {

tc::web::WebGame* g_game = nullptr;  // the page's one game, for the page's callbacks

void Frame(void* game) {
    static_cast<tc::web::WebGame*>(game)->Frame();
}

// clang-format off
EM_JS(void, tidecatch_show_failure, (const char* text), {
    const el = document.getElementById('notice');
    if (el) {
        el.textContent = UTF8ToString(text);
        el.hidden = false;
    }
    console.error(UTF8ToString(text));
});

// pagehide has no html5.h callback; it is the last moment a page is sure to get.
EM_JS(void, tidecatch_watch_page, (), {
    window.addEventListener(
        'pagehide', function() { _tidecatch_page_left(); });
    // clang-format on
    window.addEventListener(
        'pageshow', function(e) {
            if (e.persisted)
                _tidecatch_page_returned();
        });
});

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_game) {
        if (e->hidden)
            g_game->Leave();
        else
            g_game->Return();
    }
    return EM_FALSE;
}

void StartGame() {
    auto game = std::make_unique<tc::web::WebGame>();
    // ?bot: the bot plays on; ?bot=N: N dives. Anything else there: no bot.
    // clang-format off
    const long botDives = EM_ASM_INT({
        const value = new URLSearchParams(location.search).get('bot');
        if (value == null) return -1;
        const n = value.length == 0 ? 0 : Number(value);
        return Number.isInteger(n) && n >= 0 && n < 1000000 ? n : -1;
    });
    // clang-format on
    if (const tc::Result started = game->Start("/content", botDives); !started) {
        tidecatch_show_failure(("The game cannot start: " + started.error).c_str());
        return;
    }
    g_game = game.release();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    tidecatch_watch_page();
    emscripten_set_main_loop_arg(Frame, g_game, 0, EM_FALSE);
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void tidecatch_page_left() {
    if (g_game)
        g_game->Leave();
}
// For the page's budget measurements (bench/web/).
EMSCRIPTEN_KEEPALIVE double tidecatch_game_ms_per_frame() {
    return g_game ? g_game->TakeGameMsPerFrame() : 0.0;
}
EMSCRIPTEN_KEEPALIVE void tidecatch_page_returned() {
    if (g_game)
        g_game->Return();
}
}

int main() {
    tc::web::LoadDataFolder(StartGame);
    return 0;
}
