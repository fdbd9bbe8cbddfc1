#pragma once
// An ImGui frame without a GL context, for tests of what the window draws: the font atlas is
// built on the CPU and never uploaded; Render() gives the frame's draw lists.

#include <imgui.h>

#include <glm/glm.hpp>

namespace tc::desktop::test {

class ImGuiFrame {
  public:
    explicit ImGuiFrame(glm::ivec2 display) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.DisplaySize = ImVec2(static_cast<float>(display.x), static_cast<float>(display.y));
        io.DeltaTime = 1.0f / 60.0f;
        font = io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        ImGui::NewFrame();
    }
    ~ImGuiFrame() { ImGui::DestroyContext(context_); }
    ImGuiFrame(const ImGuiFrame&) = delete;
    ImGuiFrame& operator=(const ImGuiFrame&) = delete;

    ImDrawData& Render() {
        ImGui::Render();
        return *ImGui::GetDrawData();
    }

    ImFont* font = nullptr;

  private:
    ImGuiContext* context_ = nullptr;
};

}  // namespace tc::desktop::test
