// The renderer's shaders compile and link as GLSL 3.30 core and, with only the version line
// changed, as GLSL ES 3.00 (what a WebGL2 build will get), on Mesa's software renderer through
// an off-screen context. Skipped where no such context can be made.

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

#include "desktop/shader_program.h"
#include "desktop/shaders.h"
#include "test_names.h"

namespace tc::desktop {
namespace {

struct Dialect {
    const char* name;
    int profile;  // SDL_GLprofile
    int major, minor;
    const char* versionLine;
};

void PrintTo(const Dialect& d, std::ostream* os) {
    *os << d.name;
}

const Dialect kDialects[] = {
    {"Glsl330Core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "#version 330 core\n"},
    {"GlslEs300", SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "#version 300 es\n"},
};

class Shaders : public ::testing::TestWithParam<Dialect> {
  protected:
    void SetUp() override {
        TC_DRIVER_ALLOCATIONS_BEGIN();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no off-screen video: " << SDL_GetError();
        const Dialect& d = GetParam();
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, d.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, d.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, d.minor);
        window_ = SDL_CreateWindow("shaders", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_)
            context_ = SDL_GL_CreateContext(window_);
        if (!context_)
            GTEST_SKIP() << "no " << d.name << " context: " << SDL_GetError();
        SDL_GL_MakeCurrent(window_, context_);
    }
    void TearDown() override {
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
        TC_DRIVER_ALLOCATIONS_END();
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

TEST_P(Shaders, CompileAndLink) {
    struct Pair {
        const char* name;
        const char* vertex;
        const char* fragment;
    } pairs[] = {
        {"mesh", shaders::kMeshVertex, shaders::kMeshFragment},
        {"line", shaders::kLineVertex, shaders::kLineFragment},
        {"vignette", shaders::kVignetteVertex, shaders::kVignetteFragment},
    };
    for (const Pair& p : pairs) {
        ShaderProgram program;
        std::string error;
        EXPECT_TRUE(program.Build(p.name, p.vertex, p.fragment, error, GetParam().versionLine))
            << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, Shaders, ::testing::ValuesIn(kDialects), tc::test::CaseName());

}  // namespace
}  // namespace tc::desktop
