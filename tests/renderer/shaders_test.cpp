// The renderer's shaders compile and link as GLSL 3.30 core and, with only the version line
// changed, as GLSL ES 3.00 (what a WebGL2 build will get), on Mesa's software renderer through
// an off-screen context. Skipped where no such context can be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SDL.h>

#include "desktop/offscreen_gl_fixture.h"

#include "renderer/shader_program.h"
#include "renderer/shaders.h"
#include "test_names.h"

namespace tc::renderer {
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
        std::string why;
        if (!gl_.Open(GetParam().profile, GetParam().major, GetParam().minor, why))
            GTEST_SKIP() << GetParam().name << ": " << why;
    }
    desktop::test::OffscreenGl gl_;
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
        {"interface", shaders::kInterfaceVertex, shaders::kInterfaceFragment},
    };
    for (const Pair& p : pairs) {
        ShaderProgram program;
        EXPECT_EQ(program.Build(p.name, p.vertex, p.fragment, GetParam().versionLine).error, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, Shaders, ::testing::ValuesIn(kDialects), tc::test::CaseName());

}  // namespace
}  // namespace tc::renderer
