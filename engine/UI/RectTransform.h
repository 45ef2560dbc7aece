#pragma once

#include "engine/Core/Transform.h"
#include "engine/Math/Vector2.h"
#include "engine/Render/Rect.h"

namespace Engine {

class Canvas;

// The transform of a UI element: a rectangle placed inside its parent's rectangle by anchors.
// anchorMin/anchorMax are fractions of the parent's rectangle; the element's size is the
// anchored span plus sizeDelta; anchoredPosition is where its pivot sits relative to the
// anchors. The local position stays the truth (tweens and SetParent move it as for any
// transform) and anchoredPosition is read from it; when a rectangle changes size, its
// children keep their anchored positions.
//
// Units are canvas units: reference pixels on a screen canvas, whatever the designer chose
// on a world canvas.
class RectTransform : public Transform {
  public:
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Sets sizeDelta so that rect() has this size under the current anchors.
    void SetSize(Vector2 size);
    // Anchors at both corners of the parent, no margins: fills the parent.
    void Stretch();

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Corners in local and world space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // The rectangle in its root canvas's space (axis-aligned bounds).
    Rect GetCanvasRect() const;
    // The rectangle on screen in pixels, y down from the top-left (axis-aligned bounds); empty
    // when the element is under no canvas.
    Rect GetScreenRect() const;
    // The screen point in this element's local space (through its canvas); false when under no canvas.
    bool ScreenToLocalPoint(Vector2 screen, Vector2& local) const;
    // True when the screen point is inside the rectangle (rotation and scale respected).
    bool ContainsScreenPoint(Vector2 screen) const;

    // The outermost canvas above (or on) this element, or null.
    Canvas* rootCanvas() const;

  private:
    friend class Canvas;
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    // Where the anchors put the pivot when anchoredPosition is zero, in the parent's space.
    Vector2 AnchorReference(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;
    // Keeps each child's anchored position across a change of this rectangle.
    void ChildrenFollow(const Rect& oldRect, const Rect& newRect);
    void FollowParent(const Rect& oldParentRect, const Rect& newParentRect);
    template <class F>
    void ChangeKeepingAnchored(F&& change);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace Engine
