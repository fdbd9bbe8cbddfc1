/*
 * Draws ImGui's output with OpenGL. Init builds the shader program and one vertex array with a
 * vertex and an index buffer, NewFrame uploads the font atlas the first time, and Render refills
 * the two buffers for each draw list and issues its commands one by one. Init must succeed before
 * Render, and the GL context has to be current for all of it, the destructor included.
 * PointAttributes is shared by Init and Render and relies on the vertex array and vertex buffer
 * being bound.
 */
#include "renderer/draw_list_renderer.h"

#include <cstddef>
#include <cstdint>

#include <imgui.h>

#include "renderer/gl.h"
#include "renderer/shaders.h"

namespace tc::renderer {

namespace {

// Reverses the cast in UploadFonts: the texture id is the GL name itself carried in a
// pointer-sized value, not an address to follow.
GLuint TextureOf(ImTextureID id) {
    return static_cast<GLuint>(reinterpret_cast<std::intptr_t>(id));
}

}  // namespace

DrawListRenderer::~DrawListRenderer() {
    if (fontTexture_)
        glDeleteTextures(1, &fontTexture_);
    if (indices_)
        glDeleteBuffers(1, &indices_);
    if (vertices_)
        glDeleteBuffers(1, &vertices_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

Result DrawListRenderer::Init() {
    program_ = std::make_unique<ShaderProgram>();
    if (Result built =
            program_->Build("interface", shaders::kInterfaceVertex, shaders::kInterfaceFragment);
        !built)
        return built;
    projection_ = program_->Uniform("uProjection");
    texture_ = program_->Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The vertex array remembers the index buffer binding, so it must be bound first, and Render
    // need not bind the index buffer again. The GL_ARRAY_BUFFER binding is not remembered, which
    // is why Render repeats that one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    PointAttributes(0);
    glBindVertexArray(0);
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "tidecatch";
    // Tells ImGui it may use VtxOffset, so a list can exceed 65,536 vertices with 16-bit indices.
    // Render must therefore honour the offset of each command.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    return Result::Ok();
}

// Applies a vertex offset by moving the start of all three attributes, so the indices can stay
// relative to it. With a 20-byte vertex, offset 1000 gives base 20000, and a uv field at byte 8 is
// read from 20008.
void DrawListRenderer::PointAttributes(unsigned vertexOffset) {
    const std::size_t base = vertexOffset * sizeof(ImDrawVert);
    const auto at = [base](std::size_t field) {
        return reinterpret_cast<const void*>(base + field);
    };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, uv)));
    // Normalised, so colour bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, col)));
}

void DrawListRenderer::UploadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (!fontTexture_)
        glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The default minifying filter expects mipmaps; only level 0 is uploaded, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
    fontsUploaded_ = true;
}

void DrawListRenderer::NewFrame() {
    if (!fontsUploaded_)
        UploadFonts();
}

void DrawListRenderer::Render(const ImDrawData& data, int drawableWidth, int drawableHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0 || data.CmdListsCount == 0)
        return;
    // ImGui's coordinates are points; the drawable may have more pixels per point.
    const ImVec2 scale(data.DisplaySize.x > 0.0f ? drawableWidth / data.DisplaySize.x : 1.0f,
                       data.DisplaySize.y > 0.0f ? drawableHeight / data.DisplaySize.y : 1.0f);
    const ImVec2 origin = data.DisplayPos;
    const float l = origin.x;
    const float r = origin.x + data.DisplaySize.x;
    const float t = origin.y;
    const float b = origin.y + data.DisplaySize.y;
    // Column by column, as GL expects. It maps the left edge to -1, the right to 1, the top to 1
    // and the bottom to -1. For 800 x 600 at origin 0, x = 800 gives 2 - 1 = 1 and y = 600 gives
    // -2 + 1 = -1.
    const float projection[16] = {
        2.0f / (r - l),
        0.0f,
        0.0f,
        0.0f,  //
        0.0f,
        2.0f / (t - b),
        0.0f,
        0.0f,  //
        0.0f,
        0.0f,
        -1.0f,
        0.0f,  //
        (r + l) / (l - r),
        (t + b) / (b - t),
        0.0f,
        1.0f,
    };

    glViewport(0, 0, drawableWidth, drawableHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up: half-opaque over an empty target stores
    // 0.5, where the colour factors would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_->id());
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);

    // The vertex array still holds the last offset of the previous frame, so both are reset
    // together. From here pointedAt follows the attributes across lists, and a new list starting
    // at 0 is pointed back when needed.
    unsigned pointedAt = 0;
    PointAttributes(0);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Empty uploads are errors in WebGL2.
        if (list.VtxBuffer.Size == 0 || list.IdxBuffer.Size == 0)
            continue;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // Only ImGui's own "reset render state" marker is ever queued; nothing to do.
                continue;
            }
            const float x0 = (cmd.ClipRect.x - origin.x) * scale.x;
            const float y0 = (cmd.ClipRect.y - origin.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - origin.x) * scale.x;
            const float y1 = (cmd.ClipRect.w - origin.y) * scale.y;
            // Besides saving a draw, this keeps negative sizes away from glScissor, which rejects
            // them.
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0)
                continue;
            // Scissor rows count from the bottom while ImGui's count from the top. In a
            // 600-pixel-high drawable a clip from y 100 to 200 starts at 600 - 200 = 400 and is
            // 100 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(drawableHeight - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, TextureOf(cmd.GetTexID()));
            if (cmd.VtxOffset != pointedAt) {
                PointAttributes(cmd.VtxOffset);
                pointedAt = cmd.VtxOffset;
            }
            // The last argument is a byte offset into the bound index buffer: IdxOffset 300 with
            // 2-byte indices is 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // Clears obey the scissor too, so leaving it on would confine a later glClear to the last clip
    // rectangle. Depth, stencil and culling stay off for whatever draws next.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace tc::renderer
