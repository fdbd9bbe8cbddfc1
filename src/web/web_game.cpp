#include "web/web_game.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "app/app_options.h"
#include "app/bot/bot_player.h"
#include "app/bot/bot_report.h"
#include "app/game_host.h"
#include "engine/content/content_files.h"
#include "engine/services/system_clock.h"
#include "engine/ui/simulated_input.h"
#include "engine/world/engine_world.h"
#include "platform/log.h"
#include "renderer/draw_list_renderer.h"
#include "renderer/feedback_overlay.h"
#include "renderer/game_frame.h"
#include "renderer/game_screen.h"
#include "renderer/gl.h"
#include "renderer/interface_drawer.h"
#include "renderer/pictures.h"
#include "renderer/world_renderer.h"
#include "web/browser_storage.h"
#include "web/flushing_file_system.h"
#include "web/openal_sound.h"
#include "web/vibration_haptics.h"

namespace tc::web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kFont = "/ui.ttf";
constexpr float kGameFontPixels = 64.0f;  // the atlas size; texts are scaled from it

using renderer::GameScreen;

}  // namespace

struct WebGame::State {
    std::unique_ptr<app::GameHost> host;  // made in Start, with the page's own services
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    std::unique_ptr<renderer::WorldRenderer> world;
    std::unique_ptr<renderer::PictureLibrary> pictures;
    std::unique_ptr<renderer::InterfaceDrawer> interface;
    std::unique_ptr<renderer::DrawListRenderer> drawLists;
    renderer::FeedbackOverlay feedback;  // hits, misses, the first-dive hint, the dive's sum
    ImFont* font = nullptr;
    bool imgui = false;

    glm::ivec2 drawable{0};
    double pixelRatio = 1.0;
    double lastMs = 0.0;
    bool focused = true;
    bool mouseDown = false;
    bool fingerDown = false;
    int finger = 0;
    bool pressed = false;  // the player has tapped at least once

    // The game's own time per frame (engine step and draw submission), for the page's
    // budgets; and whether the first frame has been drawn.
    double gameMsSum = 0.0;
    long gameFrames = 0;
    bool drawnOnce = false;

    SimulatedInput botInput;
    std::unique_ptr<app::bot::BotPlayer> bot;

    long botDives = 0;  // 0: the bot plays on
    long divesEnded = 0;
    bool BotDone() const { return botDives > 0 && divesEnded >= botDives; }

    // The bot's taps reach the game as the player's would, once the player has tapped; once
    // its dives are done it lets go (the tap it queues as the last dive ends is dropped).
    void BotBeforeFrame() {
        if (!bot || !pressed)
            return;
        botInput.SetScreenSize(host->input().screenSize());
        if (!BotDone())
            bot->BeforeFrame();
        botInput.BeginFrame();
        if (botInput.GetMouseButtonDown()) {
            if (!BotDone())
                host->input().Press(botInput.mousePosition());
        } else if (botInput.GetMouseButtonUp()) {
            host->input().MoveTo(botInput.mousePosition());
            host->input().Release();
        }
    }

    ~State() {
        interface.reset();
        pictures.reset();
        world.reset();
        drawLists.reset();
        if (imgui)
            ImGui::DestroyContext();
        if (gl)
            emscripten_webgl_destroy_context(gl);
    }

    // The canvas's backing store follows its CSS size times the device's pixel ratio.
    void Resize() {
        double cssWidth = 0.0, cssHeight = 0.0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        pixelRatio = std::max(1.0, emscripten_get_device_pixel_ratio());
        const glm::ivec2 want(std::max(1, static_cast<int>(cssWidth * pixelRatio + 0.5)),
                              std::max(1, static_cast<int>(cssHeight * pixelRatio + 0.5)));
        if (want != drawable) {
            emscripten_set_canvas_element_size(kCanvas, want.x, want.y);
            drawable = want;
        }
    }

    // A point in the canvas's CSS pixels, in the game screen's pixels.
    glm::vec2 GamePoint(long x, long y) const {
        const GameScreen screen = GameScreen::Fit(drawable);
        const float ppp = static_cast<float>(pixelRatio);
        return screen.FromWindow({static_cast<float>(x), static_cast<float>(y)}, {ppp, ppp},
                                 drawable);
    }

    void Press(glm::vec2 p) {
        touchedPage();
        pressed = true;
        host->input().Press(p);
    }
    void MoveTo(glm::vec2 p) { host->input().MoveTo(p); }
    void Release(glm::vec2 p) {
        host->input().MoveTo(p);
        host->input().Release();
    }
    static void touchedPage() {
        // Sound and vibration are allowed only after the player's first gesture.
        EM_ASM({ Module.tidecatchTouched = true; });
        OpenAlSound::Resume();
    }
};

namespace {

EM_BOOL MouseDown(int, const EmscriptenMouseEvent* e, void* data) {
    auto& s = *static_cast<WebGame::State*>(data);
    if (e->button != 0)
        return EM_FALSE;
    s.mouseDown = true;
    s.Press(s.GamePoint(e->targetX, e->targetY));
    return EM_TRUE;
}

EM_BOOL MouseMove(int, const EmscriptenMouseEvent* e, void* data) {
    auto& s = *static_cast<WebGame::State*>(data);
    s.MoveTo(s.GamePoint(e->targetX, e->targetY));
    return EM_FALSE;
}

EM_BOOL MouseUp(int, const EmscriptenMouseEvent* e, void* data) {
    auto& s = *static_cast<WebGame::State*>(data);
    if (e->button != 0 || !s.mouseDown)
        return EM_FALSE;
    s.mouseDown = false;
    s.Release(s.GamePoint(e->targetX, e->targetY));
    return EM_TRUE;
}

// The first finger down is the pointer until it lifts; any other finger is ignored. Handling
// the touch (returning true) keeps the browser from also sending mouse events and scrolling.
EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto& s = *static_cast<WebGame::State*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged)
            continue;
        const glm::vec2 p = s.GamePoint(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !s.fingerDown) {
            s.fingerDown = true;
            s.finger = t.identifier;
            s.Press(p);
        } else if (s.fingerDown && t.identifier == s.finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                s.MoveTo(p);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                s.fingerDown = false;
                s.Release(p);
            }
        }
    }
    return EM_TRUE;
}

// Keys where there are keys: the space bar is the game's one key.
EM_BOOL KeyDown(int, const EmscriptenKeyboardEvent* e, void* data) {
    auto& s = *static_cast<WebGame::State*>(data);
    if (std::strcmp(e->code, "Space") != 0)
        return EM_FALSE;  // the browser's own keys (reload, full screen, ...) stay the browser's
    if (!e->repeat) {
        WebGame::State::touchedPage();
        s.host->input().TapKey(KeyCode::Space);
    }
    return EM_TRUE;  // and the page does not scroll
}

}  // namespace

WebGame::WebGame() : state_(std::make_unique<State>()) {}
WebGame::~WebGame() = default;

Result WebGame::Start(const std::string& contentDir, long botDives) {
    State& s = *state_;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    s.gl = emscripten_webgl_create_context(kCanvas, &attributes);
    if (s.gl <= 0)
        return Result::Failed("this browser has no WebGL2");
    emscripten_webgl_make_context_current(s.gl);
    s.Resize();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    s.imgui = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    s.drawLists = std::make_unique<renderer::DrawListRenderer>();
    if (Result ready = s.drawLists->Init(); !ready)
        return ready;
    s.font = io.Fonts->AddFontFromFileTTF(kFont, kGameFontPixels);
    if (!s.font)
        s.font = io.Fonts->AddFontDefault();
    s.drawLists->FontsChanged();

    app::AppOptions options;
    options.contentDir = contentDir;
    options.dataDir = kDataFolder;
    const std::shared_ptr<Log> log = app::GameHost::OpenLog(options);
    Services chosen;
    chosen.log = log;
    // The page runs in real time, so the run's clock is the real one (offline earnings, the
    // save store's stamps and the analytics times alike).
    chosen.clock = std::make_shared<SystemClock>();
    chosen.haptics = std::make_shared<VibrationHaptics>();
    chosen.sound = std::make_shared<OpenAlSound>(*log, DiskContentFiles(contentDir));
    s.host = std::make_unique<app::GameHost>(chosen);
    s.host->UseFileSystem(std::make_unique<FlushingFileSystem>([] { FlushDataFolder(); }));
    if (Result set = s.host->SetUp(options); !set)
        return set;
    EngineWorld& world = s.host->world();

    s.world = std::make_unique<renderer::WorldRenderer>();
    if (Result ready = s.world->Init(); !ready)
        return ready;
    s.pictures = std::make_unique<renderer::PictureLibrary>(
        std::make_shared<DiskContentFiles>(contentDir), world.logService().get());
    s.interface = std::make_unique<renderer::InterfaceDrawer>(*s.pictures, s.font, kGameFontPixels);

    emscripten_set_mousedown_callback(kCanvas, &s, EM_TRUE, MouseDown);
    emscripten_set_mousemove_callback(kCanvas, &s, EM_TRUE, MouseMove);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_TRUE, MouseUp);
    emscripten_set_touchstart_callback(kCanvas, &s, EM_TRUE, Touch);
    emscripten_set_touchmove_callback(kCanvas, &s, EM_TRUE, Touch);
    emscripten_set_touchend_callback(kCanvas, &s, EM_TRUE, Touch);
    emscripten_set_touchcancel_callback(kCanvas, &s, EM_TRUE, Touch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &s, EM_TRUE, KeyDown);

    if (botDives >= 0) {
        s.botDives = botDives;
        app::bot::BotEvents events;
        events.diveEnded = [&s](const app::bot::DiveRecord& d) {
            std::printf("%s\n", app::bot::DiveLineText(d).c_str());
            std::fflush(stdout);
            ++s.divesEnded;
        };
        s.bot = std::make_unique<app::bot::BotPlayer>(world, s.botInput, events);
    }
    s.host->Launch();
    s.lastMs = emscripten_get_now();
    return Result::Ok();
}

void WebGame::Frame() {
    State& s = *state_;
    s.Resize();
    const GameScreen screen = GameScreen::Fit(s.drawable);
    EngineWorld& world = s.host->world();

    // Step the engine, unless a save is still on its way to the store: the game goes on only
    // once what it saved is kept. Time spent waiting is not game time.
    const double now = emscripten_get_now();
    const double frameStart = now;
    float dt = static_cast<float>((now - s.lastMs) / 1000.0);
    s.lastMs = now;
    if (!Flushing()) {
        s.host->input().SetScreenSize(glm::vec2(screen.size));
        s.BotBeforeFrame();
        world.Tick(std::clamp(dt, 0.0f, EngineWorld::kMaxFrameTime));
        if (!world.LastSceneError().empty()) {
            std::fprintf(stderr, "tidecatch: broken content: %s\n", world.LastSceneError().c_str());
            emscripten_cancel_main_loop();
            return;
        }
    }

    // The world into the game screen, then the interface, in drawable pixels.
    const renderer::GameFrame frame{*s.world, *s.interface, s.feedback, *s.drawLists, s.font};
    frame.Draw(world, s.drawable, glm::vec2(1.0f), [&] {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(static_cast<float>(s.drawable.x), static_cast<float>(s.drawable.y));
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
        io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    });
    s.gameMsSum += emscripten_get_now() - frameStart;
    ++s.gameFrames;
    if (!s.drawnOnce) {
        s.drawnOnce = true;
        EM_ASM({ Module.tidecatchFirstFrame = performance.now(); });
    }
}

double WebGame::TakeGameMsPerFrame() {
    State& s = *state_;
    const double mean = s.gameFrames ? s.gameMsSum / static_cast<double>(s.gameFrames) : 0.0;
    s.gameMsSum = 0.0;
    s.gameFrames = 0;
    return mean;
}

void WebGame::Leave() {
    State& s = *state_;
    if (s.focused) {
        s.focused = false;
        s.host->world().SendFocus(false);
    }
    FlushDataFolder();
}

void WebGame::Return() {
    State& s = *state_;
    if (!s.focused) {
        s.focused = true;
        s.host->world().SendFocus(true);
    }
    s.lastMs = emscripten_get_now();
}

}  // namespace tc::web
