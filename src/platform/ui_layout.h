#pragma once
// Screen-space interface layout: a Canvas fitted into the window and RectTransforms laid out in
// the canvas's reference pixels.
//
// Units. Everything under a canvas is laid out in reference pixels (1080 x 1920 unless the canvas
// says otherwise), origin at the reference's bottom-left corner, y up. The canvas object's
// Transform carries the fit into the window (position = letterbox offset, scale = fit scale), so
// the world position of any interface object is its point in window pixels, the same space as
// Input::mousePosition(). Local positions stay in reference pixels.
//
// Fit rule (letterbox): scale = min(windowW / refW, windowH / refH); the scaled reference is
// centred in the window, the bars left over are outside the canvas. A window point p maps to the
// reference point (p - offset) / scale.
//
// RectTransform (anchors, pivot, anchoredPosition, sizeDelta), for a parent rect P:
//   size        = P.size * (anchorMax - anchorMin) + sizeDelta
//   anchor ref  = P.min + P.size * mix(anchorMin, anchorMax, pivot)
//   local pivot = anchor ref + anchoredPosition          (the Transform's localPosition.xy)
//   own rect    = [-pivot * size, (1 - pivot) * size]    (relative to the pivot)
// The canvas's own rect is [0, reference] with its pivot at the bottom-left corner; a parent
// without a RectTransform counts as an empty rect at its origin.
//
// Position has one truth at a time: code may move the object through its Transform (a move
// tween, SetPosition of a floating text) or set anchoredPosition. Sync() reconciles: if the
// Transform was moved since the last sync, anchoredPosition follows it; otherwise the
// Transform is placed from anchoredPosition (so a parent's size change keeps children anchored).
// The first sync (at Awake) places an object whose Transform sits at its parent's origin from
// anchoredPosition (a scene object laid out by the designer); any other Transform position is
// kept and anchoredPosition follows it (a copy made by Instantiate, possibly at a given point).
// Templates are never placed: their copies are, under the copies' parents.

#include <glm/glm.hpp>

#include "platform/reflect.h"
#include "platform/scene.h"

namespace tc {

// An axis-aligned rectangle, min inclusive, max exclusive.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

// How a reference resolution sits in a window.
struct CanvasFit {
    float scale = 1.0f;
    glm::vec2 offset{0.0f};  // window pixels of the reference's bottom-left corner

    // The letterbox fit; a window with no area gives scale 0.
    static CanvasFit Letterbox(glm::vec2 reference, glm::vec2 window);
    glm::vec2 ToWindow(glm::vec2 referencePoint) const { return offset + referencePoint * scale; }
    // Reference point under a window point; (0, 0) while the window has no area.
    glm::vec2 ToReference(glm::vec2 windowPoint) const;
};

class RectTransform;

// The root of a screen-space interface. Put it on a top-level object: it owns that object's
// Transform (position and scale are rewritten from the window size every frame).
class Canvas final : public Component {
  public:
    TC_COMPONENT(Canvas)

    static constexpr glm::vec2 kDefaultReference{1080.0f, 1920.0f};

    glm::vec2 referenceResolution = kDefaultReference;
    // Canvases with a higher order are drawn and hit on top; ties: the later created is on top.
    int sortingOrder = 0;

    static void Reflect(Reflector& r) {
        r.Field("referenceResolution", &Canvas::referenceResolution);
        r.Field("sortingOrder", &Canvas::sortingOrder);
    }

    void Awake() override;

    // Fits the canvas to the current window size (the UI system calls it every frame).
    void Refit();
    CanvasFit fit() const;
    // The reference resolution in use (the default if the designer's value has no area).
    glm::vec2 reference() const;
    float scaleFactor() const { return fit().scale; }
    glm::vec2 ReferenceToWindow(glm::vec2 referencePoint) const {
        return fit().ToWindow(referencePoint);
    }
    glm::vec2 WindowToReference(glm::vec2 windowPoint) const {
        return fit().ToReference(windowPoint);
    }
};

class RectTransform final : public Component {
  public:
    TC_COMPONENT(RectTransform)

    static void Reflect(Reflector& r) {
        r.Field("anchorMin", &RectTransform::anchorMin_);
        r.Field("anchorMax", &RectTransform::anchorMax_);
        r.Field("pivot", &RectTransform::pivot_);
        r.Field("anchoredPosition", &RectTransform::anchoredPosition_);
        r.Field("sizeDelta", &RectTransform::sizeDelta_);
    }

    void Awake() override { Sync(); }

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    // Setters keep this object's anchoredPosition and re-place it and its children.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 sizeDelta);

    // The pivot's offset from the anchor reference point, in reference pixels.
    glm::vec2 anchoredPosition();
    void SetAnchoredPosition(glm::vec2 p);

    // Own rectangle in local units, relative to the pivot.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }

    // Bounds of the rectangle in window pixels (what the pointer is compared with).
    Rect screenRect();
    // True when the window point lies inside the (possibly scaled or turned) rectangle. A
    // rectangle scaled to nothing contains no point.
    bool ContainsScreenPoint(glm::vec2 windowPoint);
    // Places the pivot at a world point, i.e. a window point plus depth for screen-space
    // interfaces; anchoredPosition follows.
    void SetWorldPosition(const glm::vec3& world);

    // The canvas this object is laid out in (its own or the nearest above), or nullptr.
    Canvas* canvas() const;

    // Reconciles anchoredPosition with the Transform (see the note at the top), for this object
    // and every object above it up to the canvas, top-down.
    void Sync();

  private:
    void SyncSelf();
    // SyncSelf with the parent's rectangle already worked out (the hierarchy sync passes it down).
    void SyncSelfIn(const Rect& parentRect);
    glm::vec2 AnchorReference() const;
    Rect ParentRect() const;
    // rect() and AnchorReference() of an object laid out without a canvas of its own, for a
    // given parent rectangle.
    Rect RectIn(const Rect& parentRect) const;
    glm::vec2 AnchorReferenceIn(const Rect& parentRect) const;
    friend void SyncHierarchyIn(Transform& t, const Rect& parentRect);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};

    friend void SyncHierarchy(Transform& root);

    bool placed_ = false;     // the Transform has been placed at least once
    glm::vec3 lastLocal_{0};  // the localPosition the last sync wrote
};

// Syncs every RectTransform at and below `root`, parents before children (the UI system lays out
// each canvas this way once a frame; setters of sizes, anchors and pivots do it for their object).
void SyncHierarchy(Transform& root);

}  // namespace tc
