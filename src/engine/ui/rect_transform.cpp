// Implements RectTransform of platform/ui_layout.h.

#include <cmath>
#include <vector>

#include "platform/ui_layout.h"

namespace tc {

TC_REGISTER_COMPONENT(RectTransform);

namespace {

// The rectangle an object offers its children, in its local units.
Rect LocalRectOf(const GameObject& obj) {
    if (const Canvas* c = obj.GetComponent<Canvas>())
        return Rect{glm::vec2(0.0f), c->reference()};
    if (const RectTransform* rt = obj.GetComponent<RectTransform>())
        return rt->rect();
    return Rect{};
}

}  // namespace

Rect RectTransform::ParentRect() const {
    const Transform* p = transform().parent();
    return p ? LocalRectOf(p->gameObject()) : Rect{};
}

Rect RectTransform::rect() const {
    if (const Canvas* c = gameObject().GetComponent<Canvas>())
        return Rect{glm::vec2(0.0f), c->reference()};
    return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    glm::vec2 parentSize = parentRect.size();
    glm::vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    glm::vec2 min = -pivot_ * size;
    return Rect{min, min + size};
}

glm::vec2 RectTransform::AnchorReference() const {
    return AnchorReferenceIn(ParentRect());
}

glm::vec2 RectTransform::AnchorReferenceIn(const Rect& p) const {
    return p.min + p.size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

void RectTransform::SyncSelf() {
    // A canvas places its own object from the window size. A template is laid out only in its
    // copies, under their own parents, so its Transform stays as the designer left it.
    if (gameObject().isTemplate() || gameObject().GetComponent<Canvas>())
        return;
    SyncSelfIn(ParentRect());
}

void RectTransform::SyncSelfIn(const Rect& parentRect) {
    Transform& t = transform();
    glm::vec2 ref = AnchorReferenceIn(parentRect);
    const glm::vec3& now = t.localPosition;
    bool movedOutside = placed_ ? now != lastLocal_ : glm::vec2(now) != glm::vec2(0.0f);
    if (movedOutside)
        anchoredPosition_ = glm::vec2(now) - ref;
    glm::vec3 local(ref + anchoredPosition_, now.z);
    t.localPosition = local;
    lastLocal_ = local;
    placed_ = true;
}

void RectTransform::Sync() {
    std::vector<RectTransform*> chain;
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (auto* rt = t->gameObject().GetComponent<RectTransform>())
            chain.push_back(rt);
        if (t->gameObject().GetComponent<Canvas>())
            break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->SyncSelf();
}

// Lays out `t` and everything below it in its parent's rectangle, working out each object's
// rectangle once for all its children rather than again for every child (and grandchild) that
// asks; the rectangles do not depend on where anything is placed, so the results are the same.
void SyncHierarchyIn(Transform& t, const Rect& parentRect) {
    GameObject& obj = t.gameObject();
    const Canvas* canvas = obj.GetComponent<Canvas>();
    RectTransform* rt = obj.GetComponent<RectTransform>();
    // What SyncSelf skips: a canvas places itself, a template is laid out only in its copies.
    if (rt && !canvas && !obj.isTemplate())
        rt->SyncSelfIn(parentRect);
    const Rect own = canvas ? Rect{glm::vec2(0.0f), canvas->reference()}
                     : rt   ? rt->RectIn(parentRect)
                            : Rect{};
    for (Transform* child : t.children())
        SyncHierarchyIn(*child, own);
}

void SyncHierarchy(Transform& root) {
    const Transform* parent = root.parent();
    SyncHierarchyIn(root, parent ? LocalRectOf(parent->gameObject()) : Rect{});
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    SyncSelf();
    anchorMin_ = min;
    anchorMax_ = max;
    SyncHierarchy(transform());
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    SyncSelf();
    pivot_ = pivot;
    SyncHierarchy(transform());
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    SyncSelf();
    sizeDelta_ = sizeDelta;
    SyncHierarchy(transform());
}

glm::vec2 RectTransform::anchoredPosition() {
    SyncSelf();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    SyncSelf();
    anchoredPosition_ = p;
    SyncSelf();
}

Rect RectTransform::screenRect() {
    Sync();
    Rect local = rect();
    const Transform& t = transform();
    glm::vec2 corners[4] = {
        local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    Rect out;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 w(t.TransformPoint(glm::vec3(corners[i], 0.0f)));
        out.min = i == 0 ? w : glm::min(out.min, w);
        out.max = i == 0 ? w : glm::max(out.max, w);
    }
    return out;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 windowPoint) {
    Sync();
    // The interface lies in the window plane: only the x/y part of the local-to-world map counts.
    glm::mat4 m = transform().localToWorldMatrix();
    glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
    float det = glm::determinant(a);
    if (!(std::abs(det) > 1e-12f))
        return false;  // scaled to nothing (or NaN)
    glm::vec2 local = glm::inverse(a) * (windowPoint - glm::vec2(m[3]));
    return rect().Contains(local);
}

void RectTransform::SetWorldPosition(const glm::vec3& world) {
    Sync();
    transform().SetPosition(world);
    SyncSelf();
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>())
            return c;
    return nullptr;
}

}  // namespace tc
