#include "desktop/desktop_front_end.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "desktop/game_screen.h"
#include "desktop/gl.h"
#include "desktop/inspector.h"
#include "desktop/interface_drawer.h"
#include "desktop/mixer_sound.h"
#include "desktop/pictures.h"
#include "desktop/rumble_haptics.h"
#include "desktop/screenshot.h"
#include "desktop/world_renderer.h"
#include "engine/content/content_files.h"
#include "engine/services/system_clock.h"
#include "engine/ui/simulated_input.h"
#include "engine/world/engine_world.h"
#include "platform/log.h"

namespace tc::desktop {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kGameFontPixels = 64.0f;  // the atlas size; texts are scaled from it
constexpr float kInspectorFontPixels = 17.0f;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

struct DesktopFrontEnd::State {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool imgui = false;
    ImFont* gameFont = nullptr;
    std::shared_ptr<Log> log;
    std::unique_ptr<WorldRenderer> renderer;
    std::unique_ptr<PictureLibrary> pictures;
    std::unique_ptr<InterfaceDrawer> interface;
    Inspector inspector;
    FrameTimings timings;

    bool minimised = false;
    bool focused = true;
    bool pointerDown = false;
    SDL_FingerID finger = 0;
    bool fingerDown = false;

    ~State() {
        renderer.reset();
        pictures.reset();
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl)
            SDL_GL_DeleteContext(gl);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    glm::ivec2 Drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }
    glm::vec2 PixelsPerPoint() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const glm::ivec2 d = Drawable();
        return {w > 0 ? static_cast<float>(d.x) / static_cast<float>(w) : 1.0f,
                h > 0 ? static_cast<float>(d.y) / static_cast<float>(h) : 1.0f};
    }
};

DesktopFrontEnd::DesktopFrontEnd() : state_(std::make_unique<State>()) {}
DesktopFrontEnd::~DesktopFrontEnd() = default;

bool DesktopFrontEnd::Open(std::string& error, int width, int height, bool fitScreen) {
    const char* headless = "run without a window with: tidecatch --headless";
    // Without a display SDL would fall back to drawing off screen, which nobody sees; that is
    // used only when asked for by name (SDL_VIDEODRIVER=offscreen, for benchmarks).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool askedOffscreen =
        asked && (std::string_view(asked) == "offscreen" || std::string_view(asked) == "dummy");
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = std::string(
                    "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
                    "is set); ") +
                headless;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + "); " + headless;
        return false;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !askedOffscreen) {
        error = "no display to open a window on; " + std::string(headless);
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // Start at the asked size (540x960), smaller where the screen is: the window keeps its
    // shape and fits.
    glm::ivec2 size{width, height};
    SDL_Rect usable;
    if (fitScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        usable.h < size.y + 40) {
        const float k = static_cast<float>(usable.h - 40) / static_cast<float>(size.y);
        size = glm::max(glm::ivec2(glm::vec2(size) * k), glm::ivec2(90, 160));
    }
    State& s = *state_;
    s.window = SDL_CreateWindow(
        "Tidecatch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); " + headless;
        return false;
    }
    SDL_SetWindowMinimumSize(s.window, 90, 160);
    s.gl = SDL_GL_CreateContext(s.window);
    if (!s.gl) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + "); " + headless;
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.gl);
    SDL_GL_SetSwapInterval(1);  // vsync where the driver offers it; the loop paces otherwise

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the inspector's layout is not saved into the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(s.window, s.gl) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "cannot start Dear ImGui on this OpenGL context; " + std::string(headless);
        ImGui::DestroyContext();
        return false;
    }
    s.imgui = true;
    return true;
}

Services DesktopFrontEnd::FrontEndServices(const std::shared_ptr<Log>& log,
                                           const std::string& contentDir) {
    State& s = *state_;
    s.log = log;
    Services chosen;
    chosen.log = log;
    chosen.sound = std::make_shared<MixerSound>(*log, DiskContentFiles(contentDir));
    chosen.haptics = std::make_shared<RumbleHaptics>(*log);
    // The window runs in real time, so the run's clock is the real one (offline earnings, the
    // save store's stamps and the analytics times alike).
    chosen.clock = std::make_shared<SystemClock>();
    return chosen;
}

bool DesktopFrontEnd::PrepareDrawing(const std::string& contentDir, std::string& error) {
    State& s = *state_;
    if (s.renderer)
        return true;
    s.renderer = std::make_unique<WorldRenderer>();
    if (!s.renderer->Init(error))
        return false;
    ImGuiIO& io = ImGui::GetIO();
    ImFont* inspectorFont = io.Fonts->AddFontFromFileTTF(TIDECATCH_UI_FONT, kInspectorFontPixels);
    s.gameFont = io.Fonts->AddFontFromFileTTF(TIDECATCH_UI_FONT, kGameFontPixels);
    if (!inspectorFont || !s.gameFont) {
        if (s.log) {
            s.log->Error(std::string("the interface font ") + TIDECATCH_UI_FONT +
                         " cannot be read: texts use Dear ImGui's own font");
        }
        io.Fonts->Clear();
        s.gameFont = io.Fonts->AddFontDefault();
    }
    s.pictures = std::make_unique<PictureLibrary>(std::make_shared<DiskContentFiles>(contentDir),
                                                  s.log.get());
    s.interface = std::make_unique<InterfaceDrawer>(*s.pictures, s.gameFont, kGameFontPixels);
    return true;
}

const FrameTimings& DesktopFrontEnd::DrawFrame(EngineWorld& world) {
    State& s = *state_;
    const glm::ivec2 drawable = s.Drawable();
    const GameScreen screen = GameScreen::Fit(drawable);
    const glm::vec2 ppp = s.PixelsPerPoint();
    // 4. Draw the world into the game screen, black bars around it.
    const Clock::time_point drawStart = Clock::now();
    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(screen.origin.x, screen.origin.y, screen.size.x, screen.size.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(screen.origin.x, screen.origin.y, screen.size.x, screen.size.y);
    s.renderer->Draw(world, screen.size);
    glDisable(GL_SCISSOR_TEST);
    s.timings.drawCalls = s.renderer->stats().drawCalls;
    s.timings.instances = s.renderer->stats().instances;

    // 5. Draw the interface (and the inspector over it).
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ScreenPlacement placement;
    placement.toImGui = 1.0f / ppp.y;
    placement.size = glm::vec2(screen.size);
    placement.offset = {static_cast<float>(screen.origin.x) / ppp.x,
                        static_cast<float>(drawable.y - screen.origin.y - screen.size.y) / ppp.y};
    ImGui::PushFont(s.gameFont);
    s.interface->Draw(world, *ImGui::GetBackgroundDrawList(), placement);
    ImGui::PopFont();
    s.inspector.Draw(world, s.timings);
    ImGui::Render();
    glViewport(0, 0, drawable.x, drawable.y);
    ImDrawData* drawData = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(drawData);
    for (int i = 0; i < drawData->CmdListsCount; ++i)
        s.timings.drawCalls += drawData->CmdLists[i]->CmdBuffer.Size;
    s.timings.drawMs = MillisecondsSince(drawStart);

    return s.timings;
}

void DesktopFrontEnd::Swap() {
    State& s = *state_;
    const Clock::time_point swapStart = Clock::now();
    SDL_GL_SwapWindow(s.window);
    s.timings.swapMs = MillisecondsSince(swapStart);
}

void DesktopFrontEnd::Finish() {
    glFinish();
}

std::string DesktopFrontEnd::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

int DesktopFrontEnd::Run(EngineWorld& world, SimulatedInput& input,
                         const DesktopRunOptions& options) {
    State& s = *state_;
    std::string error;
    if (!PrepareDrawing(options.contentDir, error)) {
        std::fprintf(stderr, "tidecatch: %s\n", error.c_str());
        return 1;
    }
    ImGuiIO& io = ImGui::GetIO();

    const bool fixedStep = options.frames.has_value() || options.fixedStep;
    const bool paced = !options.frames.has_value() && !options.unpaced;
    std::int64_t frame = 0;
    bool running = true;
    bool quitSent = false;
    Clock::time_point last = Clock::now();

    while (running) {
        const Clock::time_point frameStart = Clock::now();

        // 1. Events.
        const glm::ivec2 drawable = s.Drawable();
        const GameScreen screen = GameScreen::Fit(drawable);
        const glm::vec2 ppp = s.PixelsPerPoint();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            const bool uiWantsMouse = s.inspector.visible() && io.WantCaptureMouse;
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                        running = false;
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        s.minimised = true;
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                               e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                        s.minimised = false;
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && s.focused) {
                        s.focused = false;
                        world.SendFocus(false);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !s.focused) {
                        // The launch already reported focus once; only a return counts again.
                        s.focused = true;
                        world.SendFocus(true);
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.repeat)
                        break;
                    if (e.key.keysym.sym == SDLK_F1) {
                        s.inspector.Toggle();
                    } else if (e.key.keysym.sym == SDLK_F11) {
                        const bool full =
                            SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(s.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                        !uiWantsMouse) {
                        input.Press(screen.FromWindow(
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, ppp,
                            drawable));
                        s.pointerDown = true;
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                        s.pointerDown) {
                        input.MoveTo(screen.FromWindow(
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, ppp,
                            drawable));
                        input.Release();
                        s.pointerDown = false;
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID) {
                        input.MoveTo(screen.FromWindow(
                            {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, ppp,
                            drawable));
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Touch coordinates are shares of the window; one finger is the pointer.
                    int w = 0, h = 0;
                    SDL_GetWindowSize(s.window, &w, &h);
                    const glm::vec2 point = screen.FromWindow(
                        {e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)},
                        ppp, drawable);
                    if (e.type == SDL_FINGERDOWN && !s.fingerDown && !uiWantsMouse) {
                        s.fingerDown = true;
                        s.finger = e.tfinger.fingerId;
                        input.Press(point);
                    } else if (s.fingerDown && e.tfinger.fingerId == s.finger) {
                        input.MoveTo(point);
                        if (e.type == SDL_FINGERUP) {
                            input.Release();
                            s.fingerDown = false;
                        }
                    }
                    break;
                }
                default:
                    break;
            }
        }
        if (!running)
            break;

        // 2. Pause while minimised: the game's time stands still.
        if (s.minimised && paced) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }

        // 3. Step the engine.
        input.SetScreenSize(glm::vec2(screen.size));
        const Clock::time_point now = Clock::now();
        float dt = fixedStep ? kFrameSeconds : std::chrono::duration<float>(now - last).count();
        last = now;
        dt = std::clamp(dt, 0.0f, EngineWorld::kMaxFrameTime);
        if (options.beforeFrame)
            options.beforeFrame();
        Clock::time_point stepStart = Clock::now();
        world.Tick(dt);
        s.timings.engineMs = MillisecondsSince(stepStart);
        if (!world.LastSceneError().empty()) {
            std::fprintf(stderr, "tidecatch: broken content: %s\n", world.LastSceneError().c_str());
            world.SendQuit();
            return 2;
        }

        // 4 and 5. Draw the world, then the interface.
        DrawFrame(world);

        ++frame;
        if (options.pictureNow) {
            if (const std::string path = options.pictureNow(); !path.empty()) {
                glFinish();
                if (!WriteScreenshot(path, drawable, error)) {
                    std::fprintf(stderr, "tidecatch: %s\n", error.c_str());
                    world.SendQuit();
                    return 1;
                }
            }
        }
        const bool last_frame =
            (options.frames && frame >= *options.frames) || (options.done && options.done());
        if (last_frame && !options.screenshot.empty()) {
            glFinish();
            if (!WriteScreenshot(options.screenshot, drawable, error)) {
                std::fprintf(stderr, "tidecatch: %s\n", error.c_str());
                world.SendQuit();
                return 1;
            }
        }

        // 6. Swap, then keep to 60 frames a second when vsync does not.
        Swap();
        if (last_frame)
            break;
        if (paced) {
            const double spent = MillisecondsSince(frameStart);
            const double budget = 1000.0 * kFrameSeconds;
            if (spent < budget - 1.0)
                SDL_Delay(static_cast<Uint32>(budget - spent));
        }
    }
    if (!quitSent) {
        world.SendQuit();  // stores the save before the store closes
        quitSent = true;
    }
    return 0;
}

}  // namespace tc::desktop
