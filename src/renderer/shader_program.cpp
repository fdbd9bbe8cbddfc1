/*
 * Turns two GLSL bodies into one linked GL program: each stage is compiled on its own behind the
 * version line, then both are attached and linked. A failure comes back as a Result with the
 * driver's log, after the GL objects made on the way are deleted, so program_ is nonzero only
 * after a successful link. Building, lookups and deletion all need a current GL context.
 */
#include "renderer/shader_program.h"

#include <vector>

#include "renderer/gl.h"

namespace tc::renderer {

namespace {

GLuint Compile(GLenum stage, std::string_view version, std::string_view body, std::string& log) {
    // The version line goes first because GLSL allows nothing but blanks and comments before
    // #version. Joining into a std::string also supplies the terminating NUL that the null length
    // array below relies on; a string_view need not have one.
    const std::string source = std::string(version) + std::string(body);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A log length of 0 still gets one zero byte, so the log then reads as an empty string.
        std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, buffer.data());
        log = buffer.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_)
        glDeleteProgram(program_);
}

Result ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                            std::string_view fragmentBody, std::string_view versionLine) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, versionLine, vertexBody, log);
    if (!vs)
        return Result::Failed("the " + std::string(name) +
                              " vertex shader does not compile: " + log);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, versionLine, fragmentBody, log);
    if (!fs) {
        glDeleteShader(vs);
        return Result::Failed("the " + std::string(name) +
                              " fragment shader does not compile: " + log);
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(program_, sizeof buffer, nullptr, buffer);
        glDeleteProgram(program_);
        program_ = 0;
        return Result::Failed("the " + std::string(name) + " shaders do not link: " + buffer);
    }
    return Result::Ok();
}

int ShaderProgram::Uniform(const char* name) const {
    // GL answers -1 for a name the linked program does not use, and setting location -1 is
    // silently ignored.
    return glGetUniformLocation(program_, name);
}

}  // namespace tc::renderer
