// Implements the feedback overlay: hits, misses and the first-dive hint drawn from the scene.
#include "renderer/feedback_overlay.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/world/engine_world.h"
#include "platform/camera.h"
#include "platform/feedback_looks.h"
#include "renderer/interface_drawer.h"

namespace tc::renderer {

namespace {

// The start distance is larger than the end one, so a spear hovering between 0.25 and 0.6 units
// keeps the state it had instead of starting and ending flights on every wobble.
constexpr float kAway = 0.6f;          // local units off its rest: the spear is flying
constexpr float kHome = 0.25f;         // back within this: the flight is over
constexpr float kRise = 120.0f;        // reference pixels a mark's word rises over its life
constexpr float kReference = 1920.0f;  // the interface's reference height

// The colour is clamped before it is packed into bytes, but alpha is multiplied in as given.
// Callers must keep it within 0 to 1, or the packed channel would leave its byte.
ImU32 Color(glm::vec4 c, float alpha) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return IM_COL32(static_cast<int>(c.x * 255.0f), static_cast<int>(c.y * 255.0f),
                    static_cast<int>(c.z * 255.0f), static_cast<int>(c.w * alpha * 255.0f));
}

// Returns null unless the looks exist, are enabled and name a spear, so callers that pass this
// check may dereference looks->spear.
FeedbackLooks* LooksOf(EngineWorld& world) {
    FeedbackLooks* looks = world.FindObjectOfType<FeedbackLooks>();
    return looks && looks->enabled() && looks->spear ? looks : nullptr;
}

// A word centred at a point, with the dark outline every interface text has.
void Word(ImDrawList& list, ImFont* font, float size, ImVec2 centre, const std::string& text,
          ImU32 color, float alpha) {
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
    const ImVec2 at(centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f);
    // The outline is 6% of the text size, at least one unit: size 50 gives 3, size 10 gives 1.
    const float w = std::max(1.0f, size * 0.06f);
    const ImU32 outline = IM_COL32(5, 10, 20, static_cast<int>(217.0f * alpha));
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                list.AddText(font, size, ImVec2(at.x + dx * w, at.y + dy * w), outline,
                             text.c_str());
    list.AddText(font, size, at, color, text.c_str());
}

}  // namespace

std::string FeedbackOverlay::WordOf(const FeedbackLooks& looks, const Mark& mark) {
    if (mark.kind == MarkKind::Miss)
        return looks.missText;
    // A worth of 0 still shows as a number; a negative one means the fish named no value.
    return mark.worth >= 0 ? looks.worthText + std::to_string(mark.worth) : looks.hitText;
}

void FeedbackOverlay::Watch(EngineWorld& world) {
    // Without usable looks the marks go at once, but the flight and dive state stays for when they
    // return.
    FeedbackLooks* looks = LooksOf(world);
    if (!looks) {
        marks_.clear();
        return;
    }
    const float now = world.time();
    const float life = std::max(looks->burstSeconds, looks->textSeconds);
    // A mark lives for the longer of its two effects, and Draw ends each effect by its own time.
    // Marks born after now are dropped too, so a game clock that jumps back leaves no negative
    // ages for Draw.
    std::erase_if(marks_, [&](const Mark& m) { return now - m.born > life || now < m.born; });

    GameObject& spear = *looks->spear;
    // A new spear object resets the flight. Its local position at this moment becomes the rest
    // that distances are measured from, so it must be first seen while it rests.
    if (spear_.Get() != &spear) {
        spear_ = Ref<GameObject>(&spear);
        rest_ = spear.transform().localPosition;
        flying_ = false;
    }
    if (!spear.activeInHierarchy()) {
        // underWater_ is still true only on the first frame the spear is hidden, so the summary
        // time is stamped once per dive. A dive without a catch leaves the earlier summary alone.
        if (underWater_ && diveFish_ > 0) {  // the dive is over: sum it up
            summaryFish_ = diveFish_;
            summaryAt_ = now;
        }
        underWater_ = false;
        diveFish_ = 0;
        flying_ = false;
        return;
    }
    underWater_ = true;
    Transform& t = spear.transform();
    // Measured in the parent's space, so moving or turning the harpoon does not count as a flight.
    const float off = glm::length(t.localPosition - rest_);
    if (!flying_ && off > kAway) {
        flying_ = true;
        hitThisFlight_ = false;
        carried_.clear();
        farthestDistance_ = 0.0f;
    }
    if (!flying_)
        return;
    // A miss is known only once the spear is back, so the farthest point is kept here to place its
    // mark where the throw ended.
    if (off > farthestDistance_) {
        farthestDistance_ = off;
        farthest_ = t.position();
    }
    for (Transform* child : t.children()) {
        GameObject& fish = child->gameObject();
        if (!fish.CompareTag("Fish"))
            continue;
        // A carried fish stays a child for many frames; without this check each frame would add
        // another mark and raise the dive's count.
        const bool known = std::any_of(carried_.begin(), carried_.end(),
                                       [&](const Ref<GameObject>& r) { return r.Get() == &fish; });
        if (known)
            continue;
        carried_.push_back(Ref<GameObject>(&fish));
        const LookWorth* worth = fish.GetComponent<LookWorth>();
        marks_.push_back({MarkKind::Hit, child->position(), now, worth ? worth->coins : -1});
        hitThisFlight_ = true;
        anyHit_ = true;
        ++diveFish_;
    }
    // This comes after the search for fish, so one first seen on the returning frame still
    // prevents a miss. With distances 0.7, 3.0 and 0.2, the flight starts, records its far point
    // at 3.0, then ends.
    if (off < kHome) {
        if (!hitThisFlight_)
            marks_.push_back({MarkKind::Miss, farthest_, now});
        flying_ = false;
    }
}

void FeedbackOverlay::Draw(EngineWorld& world, ImDrawList& list, const ScreenPlacement& screen,
                           ImFont* font) {
    FeedbackLooks* looks = LooksOf(world);
    Camera* camera = world.cameras().main();
    if (!looks || !camera || !font || screen.size.y <= 0.0f)
        return;
    CameraView view = camera->view();
    // The view is a local copy, so giving it the game screen's size makes projected points come
    // out in that screen's pixels without touching the camera.
    view.screenSize = screen.size;
    const float k = screen.toImGui;
    // A screen 960 pixels high with toImGui 0.5 gives 960 / 1920 * 0.5 = 0.25.
    const float px = screen.size.y / kReference * k;  // ImGui units per reference pixel
    const float now = world.time();
    auto toImGui = [&](glm::vec2 p) {
        return ImVec2(screen.offset.x + p.x * k, screen.offset.y + (screen.size.y - p.y) * k);
    };
    // Game pixels count y upwards, so the top-left corner that ImGui wants first is (0, size.y).
    list.PushClipRect(toImGui({0.0f, screen.size.y}), toImGui({screen.size.x, 0.0f}), true);
    for (const Mark& m : marks_) {
        const glm::vec3 s = view.WorldToScreenPoint(m.world);
        if (s.z <= 0.0f)
            continue;  // behind the lens
        const ImVec2 at = toImGui(glm::vec2(s));
        const float age = now - m.born;
        if (m.kind == MarkKind::Hit && age < looks->burstSeconds) {
            // A ring that opens and fades, and a flash at its heart.
            const float t = age / std::max(looks->burstSeconds, 1e-3f);
            const float fade = 1.0f - t;
            // The radius grows from 40 to 180 reference pixels while the stroke thins from 16 to
            // 2.
            list.AddCircle(at, (40.0f + 140.0f * t) * px, Color(looks->burstColor, fade), 32,
                           (14.0f * fade + 2.0f) * px);
            list.AddCircleFilled(at, 50.0f * (1.0f - t * t) * px,
                                 Color(glm::vec4(1.0f), 0.8f * fade), 24);
            // Eight sparks, 45 degrees apart and turned by 0.3 radians, fly outwards from 60 to
            // 230 reference pixels.
            for (int i = 0; i < 8; ++i) {
                const float a = 0.785398f * static_cast<float>(i) + 0.3f;
                const float r = (60.0f + 170.0f * t) * px;
                list.AddCircleFilled(ImVec2(at.x + std::cos(a) * r, at.y + std::sin(a) * r),
                                     (12.0f * fade + 3.0f) * px, Color(looks->burstColor, fade),
                                     10);
            }
        }
        if (age < looks->textSeconds) {
            const float t = age / std::max(looks->textSeconds, 1e-3f);
            // Opaque for the first 60% of its life, then a linear fade: t = 0.8 gives 0.5.
            const float alpha = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
            const ImVec2 word(at.x, at.y - (90.0f + kRise * t) * px);
            const bool hit = m.kind == MarkKind::Hit;
            Word(list, font, looks->textSize * px, word, WordOf(*looks, m),
                 Color(hit ? looks->hitColor : looks->missColor, alpha), alpha);
        }
    }
    // The first-dive hint: above the harpoon while it waits, until the first fish is speared.
    if (!anyHit_ && !flying_ && looks->spear->activeInHierarchy() && !looks->hintText.empty()) {
        // The sine is mapped to 0 to 1, so the size swings between 1.00 and 1.08 times, 1.2 times
        // a second.
        const float pulse = 1.0f + 0.08f * (0.5f + 0.5f * std::sin(now * 6.2831853f * 1.2f));
        const ImVec2 at = toImGui({screen.size.x * 0.5f, screen.size.y * 0.42f});
        Word(list, font, looks->textSize * 1.1f * pulse * px, at, looks->hintText,
             IM_COL32(255, 255, 255, 255), 1.0f);
    }
    // summaryAt_ starts negative, which hides the summary until a dive has brought a catch; the
    // middle test hides it if the clock has gone back before that moment.
    if (summaryAt_ >= 0.0f && now >= summaryAt_ && now - summaryAt_ < looks->summarySeconds) {
        const float t = (now - summaryAt_) / std::max(looks->summarySeconds, 1e-3f);
        const float alpha = t < 0.8f ? 1.0f : 1.0f - (t - 0.8f) / 0.2f;
        // Between the location's name and "TAP TO DIVE" on the ship, clear of both.
        const ImVec2 at = toImGui({screen.size.x * 0.5f, screen.size.y * 0.69f});
        Word(list, font, looks->textSize * px, at,
             std::to_string(summaryFish_) + " " + looks->summaryText, Color(looks->hitColor, alpha),
             alpha);
    }
    list.PopClipRect();
}

}  // namespace tc::renderer
