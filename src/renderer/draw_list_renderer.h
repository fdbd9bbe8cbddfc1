#pragma once
// Draws Dear ImGui's draw lists (the interface and the inspector) with our own GL program. It
// never asks GL for its state: everything it needs is set each frame from what it knows, since
// in a browser every query of GL state waits on the GPU process. It leaves blending and the
// scissor test off, the viewport over the whole drawable, and no program or vertex array bound.

#include <memory>
#include <string>

#include "platform/result.h"
#include "renderer/shader_program.h"

struct ImDrawData;

namespace tc::renderer {

class DrawListRenderer {
  public:
    DrawListRenderer() = default;
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Compiles the program and makes the buffers. Marks the current ImGui context's renderer
    // as able to draw lists of more than 64K vertices.
    Result Init();
    // Before ImGui::NewFrame: uploads the font atlas the first time (and again after
    // FontsChanged), which ImGui needs built before a frame starts.
    void NewFrame();
    // Draws `data` over a drawable of the given size in pixels.
    void Render(const ImDrawData& data, int drawableWidth, int drawableHeight);
    // The atlas was rebuilt (fonts added or cleared): upload it again at the next Render.
    void FontsChanged() { fontsUploaded_ = false; }

  private:
    void UploadFonts();
    void PointAttributes(unsigned vertexOffset);

    std::unique_ptr<ShaderProgram> program_;
    int projection_ = -1;
    int texture_ = -1;
    unsigned vao_ = 0;
    unsigned vertices_ = 0;
    unsigned indices_ = 0;
    unsigned fontTexture_ = 0;
    bool fontsUploaded_ = false;
};

}  // namespace tc::renderer
