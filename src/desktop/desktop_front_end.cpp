/*
 * Runs the game in an SDL window with an OpenGL context, from opening the window to the process's
 * exit code. One State object holds the window, GL context, drawers, input flags and timings that
 * the methods share. Open must succeed first; PrepareDrawing then builds what DrawFrame needs, and
 * Run calls it itself before looping. In each pass events become pointer input and focus reports,
 * the engine steps, the frame is drawn into the back buffer, pictures are written, and the buffers
 * are swapped. The run ends by sending quit to the world, which stores the save.
 */
#include "desktop/desktop_front_end.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "desktop/full_screen.h"
#include "desktop/inspector.h"
#include "desktop/mixer_sound.h"
#include "desktop/rumble_haptics.h"
#include "desktop/screenshot.h"
#include "desktop/x_connection_watch.h"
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

namespace tc::desktop {

using renderer::DrawListRenderer;
using renderer::FeedbackOverlay;
using renderer::GameScreen;
using renderer::InterfaceDrawer;
using renderer::PictureLibrary;
using renderer::WorldRenderer;

namespace {

// Serves both as the engine's fixed step and as the pacing budget, so a paced frame and a fixed
// step last equally long.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kGameFontPixels = 64.0f;  // the atlas size; texts are scaled from it
constexpr float kInspectorFontPixels = 17.0f;

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system's time cannot make a measured span jump or go
// negative.
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Where the game's screen lies in the window this frame.
struct FrameGeometry {
    // Window events arrive in window coordinates, while the drawable is counted in pixels; on a
    // high-DPI display the two differ, and ppp bridges them.
    glm::ivec2 drawable{0};
    GameScreen screen;
    glm::vec2 ppp{1.0f};  // drawable pixels per window coordinate

    glm::vec2 ToScreen(float x, float y) const { return screen.FromWindow({x, y}, ppp, drawable); }
    // The bars beside or above the game's picture are not the phone's screen.
    bool OnScreen(glm::vec2 p) const {
        // The range is half-open: on a screen 540 wide, x = 0 is inside and x = 540 is already
        // outside.
        return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(screen.size.x) &&
               p.y < static_cast<float>(screen.size.y);
    }
};

// Sleeps out the rest of a 60th of a second when vsync has not already waited.
void PaceFrame(Clock::time_point frameStart) {
    // Measured from the start of the frame, so time spent in events, drawing and a blocking swap
    // all counts against the budget.
    const double spent = MillisecondsSince(frameStart);
    const double budget = 1000.0 * kFrameSeconds;
    // The budget is about 16.67 ms. After 10 ms of work the rest, 6.67, is cut to a 6 ms sleep;
    // after 16 ms less than a millisecond is left and there is no sleep. The test also keeps the
    // difference positive before the cast to an unsigned type, where a late frame would otherwise
    // become a huge delay.
    if (spent < budget - 1.0)
        SDL_Delay(static_cast<Uint32>(budget - spent));
}

}  // namespace

struct DesktopFrontEnd::State {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // Set once both the SDL backend and the draw-list renderer have started; tells the destructor
    // that there is a context to shut down.
    bool imgui = false;
    // Belongs to ImGui's font atlas, so it is not freed here and must not be used after the
    // context is destroyed.
    ImFont* gameFont = nullptr;
    // Shared ownership keeps the log alive for the picture library, which is given a bare pointer
    // to it. Stays null until FrontEndServices is called.
    std::shared_ptr<Log> log;
    std::unique_ptr<WorldRenderer> renderer;
    std::unique_ptr<PictureLibrary> pictures;
    std::unique_ptr<InterfaceDrawer> interface;
    std::unique_ptr<DrawListRenderer> drawLists;
    Inspector inspector;
    // Filled in pieces by Step, DrawFrame and Swap, so in the middle of a frame it mixes new
    // values with those of the frame before.
    FrameTimings timings;

    FeedbackOverlay feedback;
    FullScreen fullScreen;
    // Destroyed after the window (the destructor's body), which may raise one more X error.
    std::unique_ptr<XConnectionWatch> xWatch;

    bool minimised = false;
    // Starts true because the launch reports focus itself; the first focus gained event then
    // changes nothing.
    bool focused = true;
    // True from a mouse press the game took until its release; a press refused in the bars or by
    // the inspector leaves it false, so its release is ignored too.
    bool pointerDown = false;
    // Has a meaning only while fingerDown is true.
    SDL_FingerID finger = 0;
    bool fingerDown = false;

    // Teardown runs against the order of building. The drawers go while the GL context still
    // exists, since GL objects can only be deleted with a context; ImGui's backend goes before its
    // context, and the GL context before its window. Each step checks what it frees, so this also
    // cleans up after an Open that failed halfway.
    ~State() {
        renderer.reset();
        pictures.reset();
        drawLists.reset();
        if (imgui) {
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (gl)
            SDL_GL_DeleteContext(gl);
        if (window)
            SDL_DestroyWindow(window);
        if (xWatch)
            xWatch->Flush();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    glm::ivec2 Drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }
    // Taken afresh for each frame, so a resized window gets a new letterbox and scale without any
    // resize event being handled.
    FrameGeometry Geometry() const {
        FrameGeometry g;
        g.drawable = Drawable();
        g.screen = GameScreen::Fit(g.drawable);
        g.ppp = PixelsPerPoint();
        return g;
    }

    bool HandleEvents(EngineWorld& world, SimulatedInput& input, const FrameGeometry& geometry);
    void HandleWindowEvent(const SDL_WindowEvent& e, EngineWorld& world, bool& running);
    void HandleKey(const SDL_KeyboardEvent& e);
    void HandlePointer(const SDL_Event& e, SimulatedInput& input, const FrameGeometry& geometry);
    bool Step(EngineWorld& world, SimulatedInput& input, const FrameGeometry& geometry, float dt);
    bool WritePicture(const std::string& path, glm::ivec2 drawable);

    // A 540 wide window with a 1080 wide drawable gives 2. A side reported as zero gives 1 instead
    // of a division by zero.
    glm::vec2 PixelsPerPoint() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const glm::ivec2 d = Drawable();
        return {w > 0 ? static_cast<float>(d.x) / static_cast<float>(w) : 1.0f,
                h > 0 ? static_cast<float>(d.y) / static_cast<float>(h) : 1.0f};
    }
};

// Empties the whole queue even after a quit has been seen, then returns false if the run should
// end. The geometry is that of the start of the frame, so all events in one batch are mapped
// alike.
bool DesktopFrontEnd::State::HandleEvents(EngineWorld& world, SimulatedInput& input,
                                          const FrameGeometry& geometry) {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // ImGui sees each event first, whether or not the game uses it as well, so the inspector
        // can follow the mouse and keys.
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e.window, world, running);
                break;
            case SDL_KEYDOWN:
                HandleKey(e.key);
                break;
            default:
                HandlePointer(e, input, geometry);
                break;
        }
    }
    return running;
}

void DesktopFrontEnd::State::HandleWindowEvent(const SDL_WindowEvent& e, EngineWorld& world,
                                               bool& running) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            running = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Run reads this flag after the events to decide whether to pause.
            minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Repeated reports are dropped, so the world gets one loss for each return.
            if (focused) {
                focused = false;
                world.SendFocus(false);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The launch already reported focus once; only a return counts again.
            if (!focused) {
                focused = true;
                world.SendFocus(true);
            }
            break;
        default:
            break;
    }
}

void DesktopFrontEnd::State::HandleKey(const SDL_KeyboardEvent& e) {
    // Holding a key down sends repeats, which would flip the inspector or full screen back and
    // forth.
    if (e.repeat)
        return;
    if (e.keysym.sym == SDLK_F1)
        inspector.Toggle();
    else if (e.keysym.sym == SDLK_F11)
        fullScreen.Toggle(window);
}

// The left button (or one finger) is the finger on the phone. A press in the bars, or on the
// inspector, is not the game's; a press the game took is always released to it.
void DesktopFrontEnd::State::HandlePointer(const SDL_Event& e, SimulatedInput& input,
                                           const FrameGeometry& geometry) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            const glm::vec2 at =
                geometry.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // The inspector is tested in window coordinates, but the game screen in its own
            // pixels, so the same click is needed in both forms.
            const bool inspectors =
                inspector.Covers({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            // SDL also turns touches into mouse events marked SDL_TOUCH_MOUSEID. They are skipped
            // here and below, since the finger cases already handle the touch and it would press
            // twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                !inspectors && geometry.OnScreen(at)) {
                input.Press(at);
                pointerDown = true;
            }
            break;
        }
        case SDL_MOUSEBUTTONUP:
            // Asks only whether the game holds a press, not where the pointer is: a drag that ends
            // in the bars or over the inspector must still be released, or the game would see the
            // finger held down.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                pointerDown) {
                // Moves before releasing, so the release happens where the button came up and not
                // at the last motion event.
                input.MoveTo(geometry.ToScreen(static_cast<float>(e.button.x),
                                               static_cast<float>(e.button.y)));
                input.Release();
                pointerDown = false;
            }
            break;
        // Moves are passed on without a press too, and outside the game screen as well, so a drag
        // can run past its edge.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                input.MoveTo(geometry.ToScreen(static_cast<float>(e.motion.x),
                                               static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates are shares of the window; one finger is the pointer.
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            // A touch at x = 0.5 in a 540 wide window is window coordinate 270; from there it
            // takes the same path as a mouse position.
            const glm::vec2 windowPoint{e.tfinger.x * static_cast<float>(w),
                                        e.tfinger.y * static_cast<float>(h)};
            const glm::vec2 at = geometry.ToScreen(windowPoint.x, windowPoint.y);
            // The first finger accepted becomes the pointer, and others are ignored until it
            // lifts. A finger that lands in the bars or on the inspector is not accepted, so
            // sliding it onto the game later does not start a press.
            if (e.type == SDL_FINGERDOWN && !fingerDown) {
                if (!inspector.Covers(windowPoint) && geometry.OnScreen(at)) {
                    fingerDown = true;
                    finger = e.tfinger.fingerId;
                    input.Press(at);
                }
            } else if (fingerDown && e.tfinger.fingerId == finger) {
                input.MoveTo(at);
                if (e.type == SDL_FINGERUP) {
                    input.Release();
                    fingerDown = false;
                }
            }
            break;
        }
        default:
            break;
    }
}

// Advances the world by one frame and returns false when the content is broken. In that case quit
// has already been sent, so the caller must not send it again.
bool DesktopFrontEnd::State::Step(EngineWorld& world, SimulatedInput& input,
                                  const FrameGeometry& geometry, float dt) {
    // Set before the tick, so the engine works with the size that this frame's pointer positions
    // were mapped to.
    input.SetScreenSize(glm::vec2(geometry.screen.size));
    const Clock::time_point stepStart = Clock::now();
    // After a long stall the step is cut to kMaxFrameTime, so the game loses that time instead of
    // taking one huge step. The lower bound keeps a negative dt out.
    world.Tick(std::clamp(dt, 0.0f, EngineWorld::kMaxFrameTime));
    timings.engineMs = MillisecondsSince(stepStart);
    if (world.LastSceneError().empty())
        return true;
    // The world has logged the error itself; told once, not twice.
    std::fprintf(stderr, "tidecatch: stopped: the content is broken (the error is told above)\n");
    world.SendQuit();
    return false;
}

// Writes the frame just drawn to `path` ("" asks for nothing); false after saying why not.
bool DesktopFrontEnd::State::WritePicture(const std::string& path, glm::ivec2 drawable) {
    if (path.empty())
        return true;
    // Waits for the drawing to complete, so the picture is taken of a finished frame.
    glFinish();
    if (const Result written = WriteScreenshot(path, drawable); !written) {
        std::fprintf(stderr, "tidecatch: %s\n", written.error.c_str());
        return false;
    }
    return true;
}

DesktopFrontEnd::DesktopFrontEnd() : state_(std::make_unique<State>()) {}
DesktopFrontEnd::~DesktopFrontEnd() = default;

Result DesktopFrontEnd::Open(int width, int height, bool fitScreen) {
    const char* headless = "run without a window with: tidecatch --headless";
    // Without a display SDL would fall back to drawing off screen, which nobody sees; that is
    // used only when asked for by name (SDL_VIDEODRIVER=offscreen, for benchmarks).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // Only these two names count as asking for no visible window; another driver named in the
    // variable leaves this false, and the check after SDL's start still applies.
    const bool askedOffscreen =
        asked && (std::string_view(asked) == "offscreen" || std::string_view(asked) == "dummy");
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        return Result::Failed(std::string("no display to open a window on (neither DISPLAY nor "
                                          "WAYLAND_DISPLAY is set); ") +
                              headless);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Result::Failed(std::string("no display to open a window on (") + SDL_GetError() +
                              "); " + headless);
    // SDL may return null here, and a string_view must not be built from a null pointer.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !askedOffscreen)
        return Result::Failed("no display to open a window on; " + std::string(headless));
    // These attributes must be set before the window is created, because SDL picks the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // Start at the asked size (540x960), smaller where the screen is: the window keeps its
    // shape and fits.
    glm::ivec2 size{width, height};
    SDL_Rect usable;
    // Only the height is compared, with 40 kept spare. With 760 usable and 540x960 asked, k = 720
    // / 960 = 0.75 and the window opens at 405x720. The floor of 90x160 also catches a usable
    // height under 40, where k would be negative.
    if (fitScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        usable.h < size.y + 40) {
        const float k = static_cast<float>(usable.h - 40) / static_cast<float>(size.y);
        size = glm::max(glm::ivec2(glm::vec2(size) * k), glm::ivec2(90, 160));
    }
    State& s = *state_;
    s.window = SDL_CreateWindow(
        "Tidecatch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // From here on a failure just returns: what has been made so far sits in State, whose
    // destructor frees it.
    if (!s.window)
        return Result::Failed(std::string("cannot open a window (") + SDL_GetError() + "); " +
                              headless);
    SDL_SetWindowMinimumSize(s.window, 90, 160);
    s.xWatch = std::make_unique<XConnectionWatch>(s.window);
    s.gl = SDL_GL_CreateContext(s.window);
    if (!s.gl)
        return Result::Failed(std::string("no OpenGL 3.3 core context (") + SDL_GetError() + "); " +
                              headless);
    SDL_GL_MakeCurrent(s.window, s.gl);
    SDL_GL_SetSwapInterval(1);  // vsync where the driver offers it; the loop paces otherwise

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the inspector's layout is not saved into the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    s.drawLists = std::make_unique<DrawListRenderer>();
    // The imgui flag is still false at this point, so the destructor will not destroy the context;
    // the failure path has to do it here.
    const auto noImGui = [&](const std::string& why) {
        ImGui::DestroyContext();
        return Result::Failed("cannot start Dear ImGui on this OpenGL context (" + why + "); " +
                              std::string(headless));
    };
    if (!ImGui_ImplSDL2_InitForOpenGL(s.window, s.gl))
        return noImGui("");
    if (const Result drawing = s.drawLists->Init(); !drawing)
        return noImGui(drawing.error);
    s.imgui = true;
    return Result::Ok();
}

// Needs a log that is not null, since the sound and haptics are built from a reference to it. Call
// it before PrepareDrawing if font and picture problems are to be logged.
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

// Needs the context and ImGui from Open. A call after a successful one returns at once, so a
// benchmark may prepare first and Run can still call it.
Result DesktopFrontEnd::PrepareDrawing(const std::string& contentDir) {
    State& s = *state_;
    if (s.renderer)
        return Result::Ok();
    s.renderer = std::make_unique<WorldRenderer>();
    if (Result ready = s.renderer->Init(); !ready)
        return ready;
    ImGuiIO& io = ImGui::GetIO();
    // ImGui uses the first font in the atlas unless told otherwise, so the inspector's font is
    // added before the game's.
    ImFont* inspectorFont = io.Fonts->AddFontFromFileTTF(TIDECATCH_UI_FONT, kInspectorFontPixels);
    s.gameFont = io.Fonts->AddFontFromFileTTF(TIDECATCH_UI_FONT, kGameFontPixels);
    if (!inspectorFont || !s.gameFont) {
        if (s.log) {
            s.log->Error(std::string("the interface font ") + TIDECATCH_UI_FONT +
                         " cannot be read: texts use Dear ImGui's own font");
        }
        // One missing font discards both, and the default font then serves game and inspector
        // alike. Clearing makes the earlier font pointers invalid, so gameFont is set again right
        // after.
        io.Fonts->Clear();
        s.gameFont = io.Fonts->AddFontDefault();
    }
    // Comes after the last change to the atlas, so the draw-list renderer works from the final set
    // of fonts.
    s.drawLists->FontsChanged();
    s.pictures = std::make_unique<PictureLibrary>(std::make_shared<DiskContentFiles>(contentDir),
                                                  s.log.get());
    s.interface = std::make_unique<InterfaceDrawer>(*s.pictures, s.gameFont, kGameFontPixels);
    return Result::Ok();
}

// Needs PrepareDrawing to have succeeded, as it dereferences the renderer and the interface
// drawer. The returned reference is to the shared timings, so the next frame overwrites it; swapMs
// in it is still the previous swap's.
const FrameTimings& DesktopFrontEnd::DrawFrame(EngineWorld& world) {
    State& s = *state_;
    const glm::ivec2 drawable = s.Drawable();
    const glm::vec2 ppp = s.PixelsPerPoint();
    // 4. The world into the game screen, then the interface (and the inspector over it).
    const Clock::time_point drawStart = Clock::now();
    const renderer::GameFrame frame{*s.renderer, *s.interface, s.feedback, *s.drawLists,
                                    s.gameFont};
    frame.Draw(
        world, drawable, ppp, [] { ImGui_ImplSDL2_NewFrame(); },
        [&] {
            // The world's share, for the inspector; the interface's calls are added below.
            s.timings.drawCalls = s.renderer->stats().drawCalls;
            s.timings.instances = s.renderer->stats().instances;
            // Here drawMs and swapMs are still those of the previous frame, because this one has
            // not finished drawing; engineMs is already current when Run drives the loop.
            s.inspector.Draw(world, s.timings);
        });
    const ImDrawData* drawData = ImGui::GetDrawData();
    // Counts each ImGui command as one draw call: 12 calls from the world and two lists of 3 and 5
    // commands give 20.
    for (int i = 0; i < drawData->CmdListsCount; ++i)
        s.timings.drawCalls += drawData->CmdLists[i]->CmdBuffer.Size;
    s.timings.drawMs = MillisecondsSince(drawStart);

    return s.timings;
}

// With vsync on, the swap may block until the display is ready, so swapMs can be mostly waiting
// and not work.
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
    // glGetString returns null on failure, for instance without a current context, and a
    // std::string must not be built from null.
    return name ? name : "";
}

int DesktopFrontEnd::Run(EngineWorld& world, SimulatedInput& input,
                         const DesktopRunOptions& options) {
    State& s = *state_;
    if (const Result ready = PrepareDrawing(options.contentDir); !ready) {
        std::fprintf(stderr, "tidecatch: %s\n", ready.error.c_str());
        return 1;
    }
    // A window taken away by the X server ends the run through the quit below, with the save.
    if (!s.xWatch)
        s.xWatch = std::make_unique<XConnectionWatch>(s.window);
    // The callback holds a reference to the world, so the world must outlive any use of it.
    s.xWatch->SetLastChance([&world] { world.SendQuit(); });

    // A frame count forces both fixed steps and no pacing: 600 frames are 10 seconds of game time,
    // run as fast as the machine allows.
    const bool fixedStep = options.frames.has_value() || options.fixedStep;
    const bool paced = !options.frames.has_value() && !options.unpaced;
    std::int64_t frame = 0;
    Clock::time_point last = Clock::now();
    int exitCode = 0;
    for (;;) {
        const Clock::time_point frameStart = Clock::now();
        const FrameGeometry geometry = s.Geometry();

        // 1. Events; closing the window ends the run.
        if (!s.HandleEvents(world, input, geometry))
            break;

        // 2. Pause while minimised: the game's time stands still.
        if (s.minimised && paced) {
            // The pass ends early here and never reaches the windowLost check after the swap, so
            // the loss of the window has to be probed for separately.
            if (s.xWatch->ProbeWindowLost())
                break;
            // With a null event SDL leaves what arrived in the queue for the next HandleEvents.
            // The pass wakes on an event or after 100 ms, so a minimised game uses little
            // processor time.
            SDL_WaitEventTimeout(nullptr, 100);
            // Without this the whole pause would count as elapsed time in the first step after the
            // window returns.
            last = Clock::now();
            continue;
        }

        // 3. Step the engine.
        const Clock::time_point now = Clock::now();
        const float dt =
            fixedStep ? kFrameSeconds : std::chrono::duration<float>(now - last).count();
        last = now;
        if (options.beforeFrame)
            options.beforeFrame();
        if (!s.Step(world, input, geometry, dt))
            return 2;  // broken content: the step has said so and quit

        // 4. Draw the world, then the interface.
        DrawFrame(world);
        ++frame;

        // 5. Pictures asked for now, and after the last frame.
        if (options.pictureNow && !s.WritePicture(options.pictureNow(), geometry.drawable)) {
            exitCode = 1;
            break;
        }
        // The count already includes the frame just drawn, so with frames = 1 the loop ends after
        // one frame.
        const bool lastFrame =
            (options.frames && frame >= *options.frames) || (options.done && options.done());
        if (lastFrame && !s.WritePicture(options.screenshot, geometry.drawable)) {
            exitCode = 1;
            break;
        }

        // 6. Swap, then keep to 60 frames a second when vsync does not.
        Swap();
        // The last frame is swapped before leaving, so it is also shown in the window.
        if (lastFrame || s.xWatch->windowLost())
            break;
        if (paced)
            PaceFrame(frameStart);
    }
    // Reached by each way out of the loop except broken content, a failed picture included, so the
    // save is stored even when the exit code is 1.
    world.SendQuit();  // stores the save before the store closes
    return exitCode;
}

}  // namespace tc::desktop
