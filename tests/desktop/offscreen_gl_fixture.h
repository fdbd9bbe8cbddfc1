#pragma once
// An off-screen GL context on Mesa's software renderer (SDL's offscreen driver through EGL), for
// tests that compile shaders or draw. A test skips itself where no such context can be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// The GL driver keeps allocations it never frees and unloads with the context; they are not the
// game's, so the leak checker looks away while a context lives.
#define TC_DRIVER_ALLOCATIONS_BEGIN() __lsan_disable()
#define TC_DRIVER_ALLOCATIONS_END() __lsan_enable()
#else
#define TC_DRIVER_ALLOCATIONS_BEGIN()
#define TC_DRIVER_ALLOCATIONS_END()
#endif

namespace tc::desktop::test {

class OffscreenGl {
  public:
    // `profile` is an SDL_GLprofile; false (with `why` set) when no context could be made.
    bool Open(int profile, int major, int minor, std::string& why) {
        TC_DRIVER_ALLOCATIONS_BEGIN();
        open_ = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Mesa keeps compiled shaders under the user's real home folder (it looks the folder up
        // itself, whatever $HOME says); tests leave it alone.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = std::string("no off-screen video: ") + SDL_GetError();
            return false;
        }
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("test", 0, 0, 90, 160, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_)
            context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            why = std::string("no GL context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        return true;
    }
    ~OffscreenGl() {
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (open_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            unsetenv("SDL_VIDEODRIVER");
            TC_DRIVER_ALLOCATIONS_END();
        }
    }

  private:
    bool open_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace tc::desktop::test
