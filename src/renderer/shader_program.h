#pragma once
// A compiled GL program from a vertex and a fragment shader body. Bodies are written in the
// common part of GLSL 3.30 core and GLSL ES 3.00; only the version line differs, and it is
// added here, so the same sources serve the desktop and a WebGL2 build.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tc::renderer {

// The first line each shader gets on this platform: GLSL ES 3.00 for WebGL2, 3.30 core on the
// desktop.
#ifdef __EMSCRIPTEN__
inline constexpr std::string_view kGlslVersionLine = "#version 300 es\n";
#else
inline constexpr std::string_view kGlslVersionLine = "#version 330 core\n";
#endif

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; a failure names the stage and gives the driver's log.
    // `versionLine` is the desktop's unless a test asks for GLSL ES ("#version 300 es\n").
    Result Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                 std::string_view versionLine = kGlslVersionLine);
    unsigned id() const { return program_; }
    int Uniform(const char* name) const;

  private:
    unsigned program_ = 0;
};

}  // namespace tc::renderer
