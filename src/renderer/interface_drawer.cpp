#include "renderer/interface_drawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <imgui.h>

#include "engine/world/engine_world.h"
#include "platform/ui.h"
#include "renderer/pictures.h"

namespace tc::renderer {

namespace {

ImU32 ToColor(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return IM_COL32(static_cast<int>(c.x * 255.0f + 0.5f), static_cast<int>(c.y * 255.0f + 0.5f),
                    static_cast<int>(c.z * 255.0f + 0.5f), static_cast<int>(c.w * 255.0f + 0.5f));
}

void DrawGenerated(ImDrawList& list, const GeneratedPicture& p, ImVec2 min, ImVec2 max,
                   glm::vec4 tint, float scale) {
    const float shorter = std::min(max.x - min.x, max.y - min.y);
    const glm::vec4 fill = p.color * tint;
    if (p.shape == GeneratedPicture::Shape::Circle) {
        const ImVec2 center((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        list.AddCircleFilled(center, shorter * 0.5f, ToColor(fill), 48);
        if (p.border > 0.0f) {
            list.AddCircle(center, shorter * 0.5f - p.border * scale * 0.5f,
                           ToColor(p.borderColor * glm::vec4(1, 1, 1, tint.w)), 48,
                           p.border * scale);
        }
        return;
    }
    const float rounding =
        p.shape == GeneratedPicture::Shape::RoundedRect ? p.radius * shorter : 0.0f;
    list.AddRectFilled(min, max, ToColor(fill), rounding);
    if (p.shade > 0.0f) {
        // The lower half a little darker, for a raised look.
        const glm::vec4 dark(fill.x * (1.0f - p.shade), fill.y * (1.0f - p.shade),
                             fill.z * (1.0f - p.shade), fill.w);
        const ImVec2 mid(min.x, (min.y + max.y) * 0.5f);
        list.AddRectFilled(mid, max, ToColor(dark), rounding, ImDrawFlags_RoundCornersBottom);
    }
    if (p.border > 0.0f) {
        const float w = p.border * scale;
        list.AddRect(ImVec2(min.x + w * 0.5f, min.y + w * 0.5f),
                     ImVec2(max.x - w * 0.5f, max.y - w * 0.5f),
                     ToColor(p.borderColor * glm::vec4(1, 1, 1, tint.w)), rounding, 0, w);
    }
}

}  // namespace

void InterfaceDrawer::Draw(EngineWorld& world, ImDrawList& list, const ScreenPlacement& screen) {
    list_ = &list;
    screen_ = screen;
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* canvas : canvases)
        DrawTree(canvas->transform(), canvas->scaleFactor());
}

void InterfaceDrawer::DrawTree(Transform& t, float canvasScale) {
    GameObject& obj = t.gameObject();
    if (!obj.activeSelf())
        return;
    RectTransform* rt = obj.GetComponent<RectTransform>();
    if (rt) {
        const Rect r = rt->screenRect();
        const glm::vec2 localSize = rt->size();
        // Scale tweens on the object or above it shrink or grow the whole widget, text included.
        const float ownScale = localSize.y > 0.0f ? r.size().y / (localSize.y * canvasScale) : 1.0f;
        const float k = screen_.toImGui;
        const ImVec2 min(screen_.offset.x + r.min.x * k,
                         screen_.offset.y + (screen_.size.y - r.max.y) * k);
        const ImVec2 max(screen_.offset.x + r.max.x * k,
                         screen_.offset.y + (screen_.size.y - r.min.y) * k);
        if (Image* image = obj.GetComponent<Image>();
            image && image->enabled() && image->color.w > 0.0f && r.size().x > 0.0f) {
            if (image->sprite.empty()) {
                list_->AddRectFilled(min, max, ToColor(image->color));
            } else {
                const Picture& picture = pictures_.Get(image->sprite, &obj);
                if (picture.generated) {
                    DrawGenerated(*list_, *picture.generated, min, max, image->color,
                                  canvasScale * ownScale * k);
                } else if (picture.texture) {
                    list_->AddImage(
                        reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(picture.texture)),
                        min, max, ImVec2(0, 0), ImVec2(1, 1), ToColor(image->color));
                } else {
                    list_->AddRectFilled(min, max, ToColor(image->color));
                }
            }
        }
        if (Text* text = obj.GetComponent<Text>();
            text && text->enabled() && text->color.w > 0.0f && !text->text.empty()) {
            const float size = text->fontSize * canvasScale * ownScale * k;
            if (size >= 1.0f) {
                const char* begin = text->text.c_str();
                const char* end = begin + text->text.size();
                const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
                const int a = static_cast<int>(text->alignment);
                const float fx = static_cast<float>(a % 3) * 0.5f;  // left, centre, right
                const float fy = static_cast<float>(a / 3) * 0.5f;  // upper, middle, lower
                const ImVec2 at(min.x + (max.x - min.x - extent.x) * fx,
                                min.y + (max.y - min.y - extent.y) * fy);
                list_->AddText(font_, size, at, ToColor(text->color), begin, end);
            }
        }
    }
    for (Transform* child : t.children())
        DrawTree(*child, canvasScale);
}

}  // namespace tc::renderer
