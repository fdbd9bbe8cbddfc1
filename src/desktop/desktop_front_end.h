#pragma once
// The game in a window. The frame loop reads like a list: poll events, pause while minimised,
// step the engine, draw the world, draw the interface, swap.
//
//   DesktopFrontEnd window;
//   if (Result opened = window.Open(); !opened) ...  // no display: says so and how to run headless
//   GameHost host(window.FrontEndServices(log, contentDir));  // SDL2_mixer sound, rumble, clock
//   ... set up and launch the game ...
//   return window.Run(world, input, options);
//
// The pointer goes through the given SimulatedInput, the same path the bot and the tests use:
// the left button (or a finger) is the press, in the game screen's pixels (origin bottom-left),
// where the game screen is the 9:16 picture letterboxed into the window.
//
// Application events: losing focus reports focus lost, getting it back reports focus gained
// (the platform already reports focus gained once at launch), closing the window reports quit.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/result.h"
#include "platform/services.h"

namespace tc {
class EngineWorld;
class Log;
class SimulatedInput;
}  // namespace tc

namespace tc::desktop {

struct FrameTimings;

struct DesktopRunOptions {
    std::string contentDir;
    // Stop after this many frames (stepped by a fixed 1/60 s, unpaced, so a run repeats).
    std::optional<std::int64_t> frames;
    // Write the window's picture to this PNG after the last frame.
    std::string screenshot;
    // Called before every engine step (the bot acts here).
    std::function<void()> beforeFrame;
    // Asked after every frame is drawn: a path to write the frame's picture to now, or "".
    std::function<std::string()> pictureNow;
    // Asked after every frame: true ends the run (as closing the window does).
    std::function<bool()> done;
    // Step by a fixed 1/60 s even without a frame count (the bot plays the same game each run).
    bool fixedStep = false;
    // Run frames as fast as they come instead of 60 a second (set by a frame count too).
    bool unpaced = false;
};

class DesktopFrontEnd {
  public:
    DesktopFrontEnd();
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Opens the window and its GL 3.3 context. Fails when there is no display (or no GL 3.3),
    // with one line that says so and how to run without a window.
    // The window starts at width x height, shrunk (keeping its shape) where the screen is
    // smaller unless `fitScreen` is false.
    Result Open(int width = 540, int height = 960, bool fitScreen = true);
    // The desktop's part of a run's services: sound (synthesised from the content's sound
    // list), vibration and the real clock, all reporting to `log` (kept in the bundle too).
    Services FrontEndServices(const std::shared_ptr<Log>& log, const std::string& contentDir);
    // Runs until the window closes or the frames are done; returns the exit code (0 fine,
    // 1 runtime failure, 2 broken content).
    int Run(EngineWorld& world, SimulatedInput& input, const DesktopRunOptions& options);

    // The parts of a frame, for Run and for the draw benchmark. PrepareDrawing builds the
    // shaders, fonts and picture library once (and fails when the shaders do);
    // DrawFrame draws the world and the interface into the back buffer, without swapping.
    Result PrepareDrawing(const std::string& contentDir);
    const FrameTimings& DrawFrame(EngineWorld& world);
    void Swap();
    // Waits until GL has drawn everything asked of it (for measuring).
    void Finish();
    // The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string RendererName() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tc::desktop
