/*
 * Draws the inspector afresh each frame and writes edits straight into the live scene. Draw starts
 * DrawTree at each object without a parent, a click there stores the object in chosen_, and
 * DrawComponents then shows that object's fields through EditValue, which recurses over the type
 * descriptions. Draw also leaves behind the window's rectangle and whether a pop-up is open, and
 * Covers answers from these between frames.
 */
#include "desktop/inspector.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/world/engine_world.h"
#include "platform/camera.h"
#include "platform/reflect.h"
#include "platform/virtual_camera.h"

namespace tc::desktop {

namespace {

// One reflected value as an editor; lists and records open as tree nodes.
void EditValue(const char* label, const TypeDesc& type, void* value) {
    // The value's address goes into the ID, so element "0" of one list and element "0" of another
    // keep separate widget state. Every case has to reach the PopID at the end, which is why they
    // break rather than return.
    ImGui::PushID(value);
    switch (type.kind) {
        case FieldKind::Bool:
            ImGui::Checkbox(label, static_cast<bool*>(value));
            break;
        case FieldKind::Int32:
            ImGui::DragInt(label, static_cast<int*>(value));
            break;
        case FieldKind::Float:
            ImGui::DragFloat(label, static_cast<float*>(value), 0.01f);
            break;
        case FieldKind::Double:
            ImGui::DragScalar(label, ImGuiDataType_Double, value, 0.01f);
            break;
        case FieldKind::String:
            ImGui::InputText(label, static_cast<std::string*>(value));
            break;
        case FieldKind::Vec2:
            ImGui::DragFloat2(label, static_cast<float*>(value), 0.01f);
            break;
        case FieldKind::Vec3:
            ImGui::DragFloat3(label, static_cast<float*>(value), 0.01f);
            break;
        case FieldKind::Vec4:
            ImGui::DragFloat4(label, static_cast<float*>(value), 0.01f);
            break;
        case FieldKind::Quat:
            ImGui::DragFloat4(label, static_cast<float*>(value), 0.01f);
            break;
        case FieldKind::Enum: {
            const std::int64_t current = type.enumGet(value);
            // Starts as the bare number, so a value that matches no enumerator still shows
            // something: 7 without a name reads "7".
            std::string preview = std::to_string(current);
            for (const EnumValue& e : type.enumValues()) {
                if (e.value == current)
                    preview = std::string(e.name);
            }
            if (ImGui::BeginCombo(label, preview.c_str())) {
                for (const EnumValue& e : type.enumValues()) {
                    const std::string name(e.name);
                    if (ImGui::Selectable(name.c_str(), e.value == current))
                        type.enumSet(value, e.value);
                }
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::List: {
            const std::size_t n = type.listSize(value);
            // The ID comes from the label alone and the count is only in the shown text, so the
            // node stays open when the list's size changes.
            if (ImGui::TreeNode(label, "%s [%zu]", label, n)) {
                for (std::size_t i = 0; i < n; ++i)
                    EditValue(std::to_string(i).c_str(), *type.element, type.listAt(value, i));
                ImGui::TreePop();
            }
            break;
        }
        case FieldKind::Record:
            if (ImGui::TreeNode(label)) {
                for (const FieldDesc& f : type.fields())
                    EditValue(f.name.c_str(), *f.type, f.access(value));
                ImGui::TreePop();
            }
            break;
        case FieldKind::ObjectRef: {
            Object* target = type.refGet(value);
            std::string shown = "none";
            // A null reference fails all three casts and stays "none". A component is shown with
            // its owner and type, a transform by its owner's name alone.
            if (auto* go = dynamic_cast<GameObject*>(target))
                shown = go->name;
            else if (auto* c = dynamic_cast<Component*>(target))
                shown = c->gameObject().name + " (" + std::string(c->TypeName()) + ")";
            else if (auto* t = dynamic_cast<Transform*>(target))
                shown = t->gameObject().name;
            ImGui::LabelText(label, "%s", shown.c_str());
            break;
        }
        case FieldKind::AssetRef: {
            auto asset = type.assetGet(value);
            ImGui::LabelText(label, "%s", asset ? asset->contentPath().c_str() : "none");
            break;
        }
        case FieldKind::CallList:
        case FieldKind::Custom:
            ImGui::LabelText(label, "(%s)", type.name.c_str());
            break;
    }
    ImGui::PopID();
}

// Why a field cannot be edited here, or "" when it can: the camera brain writes the pose of its
// object and the lens of its camera every frame, so an edit there would be undone at once.
std::string DrivenBy(const GameObject& obj, std::string_view field) {
    const CameraBrain* brain = obj.GetComponent<CameraBrain>();
    // Without a brain, or with it disabled, nothing counts as driven and the fields stay editable.
    if (!brain || !brain->enabled())
        return {};
    // The names come from two callers' needs: localPosition is asked for the Transform section,
    // where the answer also covers the angles, and fieldOfView matches while a Camera's reflected
    // fields are listed.
    if (field != "fieldOfView" && field != "localPosition" && field != "localEulerAngles")
        return {};
    // There may be no live camera; the reason is then given without the hint where to edit
    // instead.
    const VirtualCamera* live = brain->liveCamera();
    return "driven by the camera brain" +
           (live ? " (edit " + live->gameObject().name + "'s VirtualCamera)" : std::string());
}

// A driven value: shown, greyed, not editable, with the reason as its tooltip.
void ShowDriven(const char* label, const std::string& reason, const float* v, int n) {
    ImGui::BeginDisabled();
    // ImGui wants a writable pointer, so it gets a local copy and the real value cannot change
    // here. The array holds four floats, so n must not exceed 4; the callers pass 3 and 1.
    float copy[4] = {};
    for (int i = 0; i < n; ++i)
        copy[i] = v[i];
    ImGui::InputScalarN(label, ImGuiDataType_Float, copy, n, nullptr, nullptr, "%.2f",
                        ImGuiInputTextFlags_ReadOnly);
    ImGui::EndDisabled();
    // A disabled item does not normally report hovering, so without this flag the tooltip would
    // never appear.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", reason.c_str());
}

// Room on the right for the longest field name, so no label is cut off.
void WidenLabels() {
    const float label =
        ImGui::CalcTextSize("localEulerAngles").x + ImGui::GetStyle().ItemInnerSpacing.x * 2.0f;
    // A negative width makes each widget end that many pixels before the right edge, leaving the
    // space to its label. Draw takes it off again with PopItemWidth.
    ImGui::PushItemWidth(-label);
}

}  // namespace

bool Inspector::Covers(glm::vec2 windowPoint) const {
    if (!visible_)
        return false;
    // A pop-up, such as an open enum combo, can reach beyond the window's rectangle, so the
    // rectangle is not consulted while one is open.
    if (popupOpen_)
        return true;
    // The left and top edges count as inside, the right and bottom ones do not. With both corners
    // equal, as Draw leaves them when the window is collapsed, no point passes.
    return windowPoint.x >= windowMin_.x && windowPoint.y >= windowMin_.y &&
           windowPoint.x < windowMax_.x && windowPoint.y < windowMax_.y;
}

void Inspector::Draw(EngineWorld& world, const FrameTimings& timings) {
    if (!visible_)
        return;
    // Applies only when ImGui has no remembered size for this window, so a size the user dragged
    // is kept.
    ImGui::SetNextWindowSize(ImVec2(460, 600), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.9f);
    // Cleared before Begin because the early return below skips the measuring; otherwise Covers
    // would go on using the rectangle of the window when it was open.
    windowMin_ = windowMax_ = glm::vec2(0.0f);
    popupOpen_ = false;
    // The title bar's close button clears visible_ through this pointer. ImGui requires End even
    // when Begin returns false.
    if (!ImGui::Begin("Inspector (F1)", &visible_)) {
        ImGui::End();
        return;
    }
    windowMin_ = {ImGui::GetWindowPos().x, ImGui::GetWindowPos().y};
    windowMax_ = windowMin_ + glm::vec2(ImGui::GetWindowSize().x, ImGui::GetWindowSize().y);
    ImGui::Text("scene %s, frame %llu, time %.1f s", std::string(world.ActiveSceneName()).c_str(),
                static_cast<unsigned long long>(world.frameCount()),
                static_cast<double>(world.time()));
    ImGui::Text("engine %.2f ms  draw %.2f ms  swap %.2f ms", timings.engineMs, timings.drawMs,
                timings.swapMs);
    ImGui::Text("%d draw calls, %d mesh instances", timings.drawCalls, timings.instances);
    ImGui::Separator();
    // The tree takes 45 percent of the height left, for example 225 of 500 pixels, and the
    // components below take the rest. As with Begin, EndChild is called whatever BeginChild
    // returned.
    if (ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.45f), true)) {
        // Only objects without a parent start a tree here; DrawTree reaches the others through
        // their parents, so none is listed twice.
        world.ForEachObject([&](GameObject& obj) {
            if (!obj.transform().parent())
                DrawTree(obj.transform());
            return true;
        });
    }
    ImGui::EndChild();
    if (ImGui::BeginChild("components", ImVec2(0, 0), true)) {
        WidenLabels();
        // The reference is resolved anew each frame, and a null result shows the hint instead.
        if (GameObject* obj = chosen_.Get())
            DrawComponents(*obj);
        else
            ImGui::TextDisabled("choose an object above");
        ImGui::PopItemWidth();
    }
    ImGui::EndChild();
    // With these two flags ImGui ignores the name and matches any open pop-up at any depth. It is
    // asked after the children are drawn, so a combo opened in this frame already counts.
    popupOpen_ = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    ImGui::End();
}

void Inspector::DrawTree(Transform& t) {
    GameObject& obj = t.gameObject();
    // Only the arrow opens a node, so a click on the name selects the object without unfolding it.
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (t.children().empty())
        flags |= ImGuiTreeNodeFlags_Leaf;
    if (chosen_.Get() == &obj)
        flags |= ImGuiTreeNodeFlags_Selected;
    if (!obj.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the ID, so siblings with equal names stay apart and a rename does
    // not fold the node.
    const bool open = ImGui::TreeNodeEx(&obj, flags, "%s", obj.name.c_str());
    // Must test the same condition as the push above, or ImGui's colour stack would go out of
    // balance.
    if (!obj.activeInHierarchy())
        ImGui::PopStyleColor();
    // Refers to the item drawn last, so it has to stand before the children are drawn.
    if (ImGui::IsItemClicked())
        chosen_ = Ref<GameObject>(&obj);
    // A leaf also reports itself open and pushes a level, so it passes through here for its
    // TreePop with no children to draw.
    if (open) {
        for (Transform* child : t.children())
            DrawTree(*child);
        ImGui::TreePop();
    }
}

void Inspector::DrawComponents(GameObject& obj) {
    // The checkbox works on a copy, and the change goes through SetActive only when the user
    // clicks.
    bool active = obj.activeSelf();
    if (ImGui::Checkbox(obj.name.c_str(), &active))
        obj.SetActive(active);
    Transform& t = obj.transform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        glm::vec3 euler = t.localEulerAngles();
        // Edited as copies and written back whole, so the engine sees the move.
        glm::vec3 position = t.localPosition;
        glm::vec3 scale = t.localScale;
        // Position and angles are driven together, so one question settles both. The scale is not
        // among the driven fields and stays editable below.
        if (const std::string why = DrivenBy(obj, "localPosition"); !why.empty()) {
            ShowDriven("localPosition", why, &position.x, 3);
            ShowDriven("localEulerAngles", why, &euler.x, 3);
        } else {
            if (ImGui::DragFloat3("localPosition", &position.x, 0.01f))
                t.localPosition = position;
            // The angles are written back only after a drag; merely showing them never sends the
            // rotation through Euler angles and back.
            if (ImGui::DragFloat3("localEulerAngles", &euler.x, 0.5f))
                t.SetLocalEulerAngles(euler);
        }
        if (ImGui::DragFloat3("localScale", &scale.x, 0.01f))
            t.localScale = scale;
    }
    // A snapshot: an operation run from a button may add or remove components.
    std::vector<Component*> components;
    for (const auto& owned : obj.components())
        components.push_back(owned.get());
    for (Component* each : components) {
        Component& c = *each;
        if (!c.IsAlive())
            continue;
        // May be null for a type without a reflected description; the component then shows just
        // its header and enabled box.
        const ReflectedType* type = FindComponentType(c.TypeName());
        // Keeps the "enabled" boxes and equal field names of different components apart.
        ImGui::PushID(&c);
        if (ImGui::CollapsingHeader(std::string(c.TypeName()).c_str(),
                                    ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = c.enabled();
            if (ImGui::Checkbox("enabled", &enabled))
                c.SetEnabled(enabled);
            if (type) {
                for (const FieldDesc& f : type->fields()) {
                    // Only a Camera is asked about, so a field named fieldOfView on a component
                    // that is not a Camera stays editable.
                    const std::string why =
                        dynamic_cast<Camera*>(&c) ? DrivenBy(obj, f.name) : std::string();
                    // ShowDriven reads floats, so a field of another kind goes to the ordinary
                    // editor.
                    if (!why.empty() && f.type->kind == FieldKind::Float)
                        ShowDriven(f.name.c_str(), why, static_cast<float*>(f.access(&c)), 1);
                    else
                        EditValue(f.name.c_str(), *f.type, f.access(&c));
                }
                for (const OperationDesc& op : type->operations()) {
                    if (ImGui::Button(op.name.c_str()))
                        op.call(c);
                }
            }
        }
        ImGui::PopID();
    }
}

}  // namespace tc::desktop
