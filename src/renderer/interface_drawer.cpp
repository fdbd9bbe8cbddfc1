/*
 * Draws the game's canvases into one ImGui draw list, back to front by sorting order. Draw stores
 * the frame's list, placement, time and input in members, then DrawTree walks each canvas depth
 * first: it places a widget, lets its LookReaction change the text, scale and position, and draws
 * picture, text and effects before the children. The other drawing methods read those members, so
 * they work only during a Draw. A Warp carries a widget's movement down to its descendants.
 */
#include "renderer/interface_drawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <imgui.h>

#include "engine/world/engine_world.h"
#include "platform/camera.h"
#include "platform/feedback_looks.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "renderer/game_screen.h"
#include "renderer/look_motion_pose.h"
#include "renderer/pictures.h"

namespace tc::renderer {

namespace {

// Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128; the clamp keeps the result within 0
// to 255.
ImU32 ToColor(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return IM_COL32(static_cast<int>(c.x * 255.0f + 0.5f), static_cast<int>(c.y * 255.0f + 0.5f),
                    static_cast<int>(c.z * 255.0f + 0.5f), static_cast<int>(c.w * 255.0f + 0.5f));
}

// Text readable over any background: a dark outline (eight offsets) under the text itself,
// as transparent as the text.
void DrawOutlinedText(ImDrawList& list, ImFont* font, float size, ImVec2 at, glm::vec4 color,
                      const char* begin, const char* end) {
    const float w = std::max(1.0f, size * 0.06f);
    const ImU32 outline = ToColor(glm::vec4(0.02f, 0.04f, 0.08f, color.w * 0.85f));
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0) {
                list.AddText(
                    font, size,
                    ImVec2(at.x + static_cast<float>(dx) * w, at.y + static_cast<float>(dy) * w),
                    outline, begin, end);
            }
        }
    }
    list.AddText(font, size, at, ToColor(color), begin, end);
}

// The label is centred at half the box's height. It takes only the tint's alpha, so it fades with
// the picture but keeps its own colour.
void DrawLabel(ImDrawList& list, ImFont* font, const GeneratedPicture& p, ImVec2 min, ImVec2 max,
               glm::vec4 tint) {
    if (p.label.empty() || !font)
        return;
    const float size = (max.y - min.y) * 0.5f;
    if (size < 1.0f)
        return;
    const char* begin = p.label.c_str();
    const char* end = begin + p.label.size();
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
    const ImVec2 at((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f);
    DrawOutlinedText(list, font, size, at, p.labelColor * glm::vec4(1, 1, 1, tint.w), begin, end);
}

void DrawGenerated(ImDrawList& list, const GeneratedPicture& p, ImVec2 min, ImVec2 max,
                   glm::vec4 tint, float scale) {
    const float shorter = std::min(max.x - min.x, max.y - min.y);
    const glm::vec4 fill = p.color * tint;
    if (p.shape == GeneratedPicture::Shape::Circle) {
        const ImVec2 center((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        list.AddCircleFilled(center, shorter * 0.5f, ToColor(fill), 48);
        if (p.border > 0.0f) {
            // A stroke is centred on its path, so the path moves in by half the border to keep the
            // outer edge on the disc: radius 50 with border 4 draws at 48 and covers 46 to 50.
            list.AddCircle(center, shorter * 0.5f - p.border * scale * 0.5f,
                           ToColor(p.borderColor * glm::vec4(1, 1, 1, tint.w)), 48,
                           p.border * scale);
        }
        return;
    }
    // The radius is a fraction of the shorter side: 0.25 on a box 200 by 80 gives 20.
    const float rounding =
        p.shape == GeneratedPicture::Shape::RoundedRect ? p.radius * shorter : 0.0f;
    list.AddRectFilled(min, max, ToColor(fill), rounding);
    if (p.shade > 0.0f) {
        // The lower half a little darker, for a raised look.
        const glm::vec4 dark(fill.x * (1.0f - p.shade), fill.y * (1.0f - p.shade),
                             fill.z * (1.0f - p.shade), fill.w);
        const ImVec2 mid(min.x, (min.y + max.y) * 0.5f);
        // Only the bottom corners are rounded, so the shade meets the upper half in a straight
        // seam and still follows the box below.
        list.AddRectFilled(mid, max, ToColor(dark), rounding, ImDrawFlags_RoundCornersBottom);
    }
    if (p.border > 0.0f) {
        const float w = p.border * scale;
        list.AddRect(ImVec2(min.x + w * 0.5f, min.y + w * 0.5f),
                     ImVec2(max.x - w * 0.5f, max.y - w * 0.5f),
                     ToColor(p.borderColor * glm::vec4(1, 1, 1, tint.w)), rounding, 0, w);
    }
}

// What a widget's direct children say, one after the other (a button's label, value and price).
std::string ChildrenSay(Transform& t) {
    // The line break after each text keeps different splits apart: "1" and "23" do not read the
    // same as "12" and "3".
    std::string said;
    for (Transform* child : t.children())
        if (const Text* text = child->gameObject().GetComponent<Text>())
            said += text->text + "\n";
    return said;
}

// Whether the widget shows the picture `sprite` now: a button drawn by a child image over its
// own (the shop's backgrounds) shows what that child shows.
bool ShowsPicture(GameObject& obj, const std::string& sprite) {
    // An empty name matches nothing; otherwise an image without a sprite would count as showing
    // it.
    if (sprite.empty())
        return false;
    bool childImages = false;
    for (Transform* child : obj.transform().children()) {
        GameObject& o = child->gameObject();
        const Image* image = o.GetComponent<Image>();
        if (o.activeSelf() && image && image->enabled()) {
            childImages = true;
            if (image->sprite == sprite)
                return true;
        }
    }
    const Image* own = obj.GetComponent<Image>();
    // The widget's own image counts only when no active child shows one, since a child's picture
    // is drawn over it.
    return !childImages && own && own->enabled() && own->sprite == sprite;
}

}  // namespace

// Turns the GL rectangle, measured from the bottom left, into an ImGui offset from the top left.
// With a 1920x1080 drawable, a 608x1080 screen at x 656 and 2 pixels per point, the offset is
// (328, 0) and toImGui is 0.5.
ScreenPlacement PlaceScreen(const GameScreen& screen, glm::ivec2 drawable,
                            glm::vec2 pixelsPerPoint) {
    ScreenPlacement placement;
    placement.toImGui = 1.0f / pixelsPerPoint.y;
    placement.size = glm::vec2(screen.size);
    placement.offset = {
        static_cast<float>(screen.origin.x) / pixelsPerPoint.x,
        static_cast<float>(drawable.y - screen.origin.y - screen.size.y) / pixelsPerPoint.y};
    return placement;
}

void InterfaceDrawer::DrawCoins(const LookReaction& look, float progress, float toX, float toY,
                                float radius) {
    const Camera* camera = world_ ? world_->cameras().main() : nullptr;
    if (!look.coinsFrom || !camera)
        return;
    // The source is a point in the world while the target is a widget, so the start is projected
    // with the game screen's size and then moved into ImGui units. A source behind the camera
    // draws no coins.
    CameraView view = camera->view();
    view.screenSize = screen_.size;
    const glm::vec3 from = view.WorldToScreenPoint(look.coinsFrom->position());
    if (from.z <= 0.0f)
        return;
    const float k = screen_.toImGui;
    const glm::vec2 start(screen_.offset.x + from.x * k,
                          screen_.offset.y + (screen_.size.y - from.y) * k);
    // Eight coins leave one after another and arc up to the widget, arriving as the count ends.
    constexpr int kCoins = 8;
    for (int i = 0; i < kCoins; ++i) {
        // Each coin flies for half the count and leaves a sixteenth after the one before: the
        // first flies from 0 to 0.5, the last from 0.4375 to 0.9375.
        const float leave = 0.5f * static_cast<float>(i) / kCoins;
        const float t = (progress - leave) / 0.5f;
        if (t <= 0.0f || t >= 1.0f)
            continue;
        // Smoothstep: the coin starts and lands gently, and is halfway at t = 0.5.
        const float e = t * t * (3.0f - 2.0f * t);
        // The remainder puts coins in three lanes, left, straight and right. The sine below is
        // zero at both ends, so the lanes part by up to four radii midway and meet again at the
        // widget.
        const float side = (static_cast<float>(i % 3) - 1.0f) * radius * 4.0f;
        const glm::vec2 p = glm::mix(start, glm::vec2(toX, toY), e) +
                            glm::vec2(side * std::sin(e * 3.1415927f), 0.0f);
        list_->AddCircleFilled(ImVec2(p.x, p.y), radius, IM_COL32(255, 205, 60, 255), 16);
        list_->AddCircle(ImVec2(p.x, p.y), radius, IM_COL32(150, 95, 10, 255), 16,
                         std::max(1.0f, radius * 0.2f));
    }
}

// Needs both progressOf and progressTo set, which DrawTree checks before it remembers the look.
void InterfaceDrawer::DrawProgress(const LookReaction& look, ImVec2 min, ImVec2 max, float pixel) {
    double of = 0.0, to = 0.0;
    // No bar when either text holds no number, when the goal is not above zero, which also avoids
    // dividing by it, or once the goal is reached.
    if (!FirstNumber(look.progressOf->text, of) || !FirstNumber(look.progressTo->text, to) ||
        !(to > 0.0) || of >= to)
        return;
    // 30 of 120 fills a quarter of the bar.
    const float share = static_cast<float>(std::clamp(of / to, 0.0, 1.0));
    const float inset = 22.0f * pixel, height = 16.0f * pixel;
    const ImVec2 barMin(min.x + inset, max.y - inset - height);
    const ImVec2 barMax(max.x - inset, max.y - inset);
    list_->AddRectFilled(barMin, barMax, IM_COL32(5, 12, 30, 230), height * 0.5f);
    list_->AddRectFilled(barMin, ImVec2(barMin.x + (barMax.x - barMin.x) * share, barMax.y),
                         ToColor(look.progressColor), height * 0.5f);
}

void InterfaceDrawer::Draw(EngineWorld& world, ImDrawList& list, const ScreenPlacement& screen) {
    list_ = &list;
    screen_ = screen;
    time_ = world.time();
    world_ = &world;
    pressed_ = world.input().GetMouseButtonDown(0);
    selected_ = world.ui().selected();
    // Nothing of the interface shows outside the game's picture (a panel parked beside it,
    // a text flying off its edge): the bars stay black.
    list.PushClipRect(ImVec2(screen.offset.x, screen.offset.y),
                      ImVec2(screen.offset.x + screen.size.x * screen.toImGui,
                             screen.offset.y + screen.size.y * screen.toImGui),
                      true);
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    // The sort is stable, so canvases with equal order keep the order in which the world returned
    // them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    // Each canvas starts with a fresh Warp, so movement in one does not reach another.
    for (Canvas* canvas : canvases)
        DrawTree(canvas->transform(), canvas->scaleFactor(), Warp{});
    list.PopClipRect();
}

// The warp is passed by value: what a widget adds reaches its descendants but not its siblings. An
// inactive object hides its whole subtree.
void InterfaceDrawer::DrawTree(Transform& t, float canvasScale, Warp warp) {
    GameObject& obj = t.gameObject();
    if (!obj.activeSelf())
        return;
    const LookReaction* progress = nullptr;
    ImVec2 progressMin, progressMax;
    float progressPixel = 1.0f;
    RectTransform* rt = obj.GetComponent<RectTransform>();
    if (rt) {
        const Rect r = rt->screenRect();
        // Compares the height on screen with the height laid out. A size of 100 at canvas scale
        // 0.5 should cover 50 pixels; covering 60 gives 1.2. A widget without height counts as
        // unscaled.
        const glm::vec2 localSize = rt->size();
        // Scale tweens on the object or above it shrink or grow the whole widget, text included.
        const float ownScale = localSize.y > 0.0f ? r.size().y / (localSize.y * canvasScale) : 1.0f;
        const float k = screen_.toImGui;
        // Screen rectangles count y upwards and ImGui downwards, so the rectangle's max.y becomes
        // the top edge here.
        const glm::vec2 laidMin(screen_.offset.x + r.min.x * k,
                                screen_.offset.y + (screen_.size.y - r.max.y) * k);
        const glm::vec2 laidMax(screen_.offset.x + r.max.x * k,
                                screen_.offset.y + (screen_.size.y - r.min.y) * k);
        Image* image = obj.GetComponent<Image>();
        Text* text = obj.GetComponent<Text>();
        // The looks move the picture only; the hit area stays as laid out.
        std::string shownText = text ? text->text : std::string();
        Reaction reaction;
        if (const LookReaction* look = obj.GetComponent<LookReaction>(); look && look->enabled()) {
            // A widget without a Text of its own is watched through its children's texts. The
            // press counts only in the frame the button goes down, and only for the selected
            // object.
            reaction = reactions_.React(obj, *look, text ? text->text : ChildrenSay(t),
                                        ShowsPicture(obj, look->refusedSprite),
                                        pressed_ && selected_ == &obj, time_);
            if (!reaction.text.empty())
                shownText = reaction.text;
        }
        const float grow = PulseOf(obj, time_) * reaction.scale;
        if (grow != 1.0f || reaction.shift != glm::vec2(0.0f)) {
            // The centre goes through the inherited warp first, because the growth must be about
            // the point where the widget is drawn now. The shift is turned from canvas units into
            // ImGui units and scaled like the ancestors.
            warp = warp.Then(grow, warp((laidMin + laidMax) * 0.5f),
                             reaction.shift * canvasScale * k * warp.scale);
        }
        const glm::vec2 wMin = warp(laidMin), wMax = warp(laidMax);
        const ImVec2 min(wMin.x, wMin.y), max(wMax.x, wMax.y);
        const float drawnScale = ownScale * warp.scale;
        // A fully transparent image or one without width draws nothing, but its text and children
        // still do.
        if (image && image->enabled() && image->color.w > 0.0f && r.size().x > 0.0f) {
            if (image->sprite.empty()) {
                list_->AddRectFilled(min, max, ToColor(image->color));
            } else {
                const Picture& picture = pictures_.Get(image->sprite, &obj);
                if (picture.generated) {
                    // The last argument turns border widths from canvas units into drawn ones, so
                    // borders grow and shrink with the widget.
                    DrawGenerated(*list_, *picture.generated, min, max, image->color,
                                  canvasScale * drawnScale * k);
                    DrawLabel(*list_, font_, *picture.generated, min, max, image->color);
                } else if (picture.texture) {
                    list_->AddImage(
                        reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(picture.texture)),
                        min, max, ImVec2(0, 0), ImVec2(1, 1), ToColor(image->color));
                } else {
                    // With neither a generated picture nor a texture, the widget still shows as a
                    // plain box in its own colour.
                    list_->AddRectFilled(min, max, ToColor(image->color));
                }
            }
        }
        // The bar's place is kept until the children are drawn, since drawing it now would let
        // their pictures cover it.
        if (const LookReaction* look = obj.GetComponent<LookReaction>();
            look && look->enabled() && look->progressOf && look->progressTo) {
            progress = look;
            progressMin = min;
            progressMax = max;
            progressPixel = canvasScale * drawnScale * k;
        }
        if (text && text->enabled() && text->color.w > 0.0f && !shownText.empty()) {
            const float size = text->fontSize * canvasScale * drawnScale * k;
            if (size >= 1.0f) {
                const char* begin = shownText.c_str();
                const char* end = begin + shownText.size();
                const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end);
                // The alignment counts row by row from the upper left. A value of 5 gives 5 % 3 =
                // 2, the right edge, and 5 / 3 = 1, the middle row.
                const int a = static_cast<int>(text->alignment);
                const float fx = static_cast<float>(a % 3) * 0.5f;  // left, centre, right
                const float fy = static_cast<float>(a / 3) * 0.5f;  // upper, middle, lower
                const ImVec2 at(min.x + (max.x - min.x - extent.x) * fx,
                                min.y + (max.y - min.y - extent.y) * fy);
                DrawOutlinedText(*list_, font_, size, at, text->color, begin, end);
                // A negative value means no count to show; from 0 upwards it is the progress that
                // times the coins, which fly to the middle of the box.
                if (reaction.counting >= 0.0f)
                    DrawCoins(*obj.GetComponent<LookReaction>(), reaction.counting,
                              (min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f,
                              (max.y - min.y) * 0.22f);
                if (!reaction.gain.empty()) {
                    // The gain, just below the widget's box (below its panel for a label).
                    const ImVec2 gainExtent =
                        font_->CalcTextSizeA(size * 0.8f, FLT_MAX, 0.0f, reaction.gain.c_str());
                    const float below = (max.y - min.y) * 0.75f;
                    // The gap is 0.75 * 0.3 = 0.225 of the box's height, so a box 100 high puts
                    // the gain 22.5 below its edge.
                    const ImVec2 gainAt((min.x + max.x - gainExtent.x) * 0.5f,
                                        max.y + below * 0.3f);
                    const LookReaction* look = obj.GetComponent<LookReaction>();
                    DrawOutlinedText(*list_, font_, size * 0.8f, gainAt,
                                     look->gainColor * glm::vec4(1, 1, 1, reaction.gainAlpha),
                                     reaction.gain.c_str(), nullptr);
                }
            }
        }
    }
    // Children come after their parent's picture and text, so they lie on top of it, and they
    // inherit its movement through the warp.
    for (Transform* child : t.children())
        DrawTree(*child, canvasScale, warp);
    if (progress)  // over the widget's own pictures
        DrawProgress(*progress, progressMin, progressMax, progressPixel);
}

}  // namespace tc::renderer
