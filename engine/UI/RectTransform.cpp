/*
 * Places a UI rectangle from its anchors, pivot and size delta, and maps it to canvas and screen
 * space. The rectangle and anchored position are not stored but computed from the parent's current
 * rectangle and the local position. Changes to the layout fields therefore go through
 * ChangeKeepingAnchored, which restores the anchored position afterwards and passes a changed
 * rectangle down to the children.
 */
#include "engine/UI/RectTransform.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/UI/Canvas.h"

namespace Engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<RectTransform*>(parent()))
        return p->rect();
    // Under a parent that is no RectTransform the anchors span nothing, so the size is just
    // sizeDelta.
    return {};
}

Vector2 RectTransform::ParentSize() const {
    return ParentRect().size();
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks a point within the anchored span. For a parent from x = -540 to 540, anchors
    // 0 and 0.5 and pivot 0.5 give 0.25, so the reference is -540 + 1080 * 0.25 = -270.
    Vector2 anchor = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    return parentRect.min() + Mul(parentRect.size(), anchor);
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    // With a 1080-wide parent, anchors 0 to 1 and sizeDelta -40 give a width of 1040; a pivot of
    // 0.5 then puts the left edge at -520.
    Vector2 size = Mul(parentRect.size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

Vector2 RectTransform::anchoredPosition() const {
    return Vector2(localPosition()) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Vector2 p = AnchorReference(ParentRect()) + v;
    SetLocalPosition({p.x, p.y, localPosition().z});
}

template <class F>
void RectTransform::ChangeKeepingAnchored(F&& change) {
    // The anchored position and old rectangle must be read before change() alters the fields they
    // are computed from.
    Rect parentRect = ParentRect();
    Vector2 anchored = Vector2(localPosition()) - AnchorReference(parentRect);
    Rect oldRect = RectIn(parentRect);
    change();
    Vector2 p = AnchorReference(parentRect) + anchored;
    SetLocalPosition({p.x, p.y, localPosition().z});
    Rect newRect = RectIn(parentRect);
    if (!(newRect == oldRect))
        ChildrenFollow(oldRect, newRect);
}

void RectTransform::ChildrenFollow(const Rect& oldRect, const Rect& newRect) {
    for (const auto& child : gameObject()->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child->transform()))
            rt->FollowParent(oldRect, newRect);
}

void RectTransform::FollowParent(const Rect& oldParentRect, const Rect& newParentRect) {
    // The parent has already changed, so anchoredPosition() would mix the old local position with
    // the new rectangle; the old one is passed in instead.
    Vector2 anchored = Vector2(localPosition()) - AnchorReference(oldParentRect);
    Rect oldRect = RectIn(oldParentRect);
    Vector2 p = AnchorReference(newParentRect) + anchored;
    SetLocalPosition({p.x, p.y, localPosition().z});
    Rect newRect = RectIn(newParentRect);
    // A child whose two anchors coincide keeps its size, so the walk ends there; a stretched child
    // passes the change on.
    if (!(newRect == oldRect))
        ChildrenFollow(oldRect, newRect);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    ChangeKeepingAnchored([&] { _anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    ChangeKeepingAnchored([&] { _anchorMax = v; });
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeKeepingAnchored([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
void RectTransform::SetPivot(Vector2 v) {
    ChangeKeepingAnchored([&] { _pivot = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    ChangeKeepingAnchored([&] { _sizeDelta = v; });
}
void RectTransform::SetSize(Vector2 size) {
    // Solves RectIn for sizeDelta: in a 1080-wide parent with anchors 0 to 1, asking for 1000
    // stores -80.
    SetSizeDelta(size - Mul(ParentSize(), _anchorMax - _anchorMin));
}

void RectTransform::Stretch() {
    ChangeKeepingAnchored([&] {
        _anchorMin = {0, 0};
        _anchorMax = {1, 1};
        _sizeDelta = {0, 0};
    });
    // The change above kept the former offset, which has to be cleared for the edges to meet the
    // parent's.
    SetAnchoredPosition({0, 0});
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.x, r.y, 0.0f};
    corners[1] = {r.x, r.yMax(), 0.0f};
    corners[2] = {r.xMax(), r.yMax(), 0.0f};
    corners[3] = {r.xMax(), r.y, 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    for (int i = 0; i < 4; ++i)
        corners[i] = TransformPoint(corners[i]);
}

namespace {
template <class F>
Rect Bounds(const Vector3 corners[4], F&& map) {
    // Every corner is mapped, since rotation or the flip to y-down can make any of them the
    // extreme one.
    Vector2 lo = map(corners[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vector2 p = map(corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}
}  // namespace

Rect RectTransform::GetCanvasRect() const {
    Canvas* canvas = rootCanvas();
    Transform* root = canvas ? canvas->transform() : nullptr;
    Vector3 corners[4];
    GetWorldCorners(corners);
    // With no canvas above, the bounds stay in world space.
    return Bounds(corners,
                  [&](const Vector3& w) { return Vector2(root ? root->InverseTransformPoint(w) : w); });
}

Rect RectTransform::GetScreenRect() const {
    Canvas* canvas = rootCanvas();
    if (!canvas)
        return {};
    Vector3 corners[4];
    GetWorldCorners(corners);
    return Bounds(corners, [&](const Vector3& w) { return canvas->WorldToScreenPoint(w); });
}

bool RectTransform::ScreenToLocalPoint(Vector2 screen, Vector2& local) const {
    Canvas* canvas = rootCanvas();
    if (!canvas)
        return false;
    local = Vector2(InverseTransformPoint(canvas->ScreenToWorldPoint(screen)));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocalPoint(screen, local) && rect().Contains(local);
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Goes all the way up instead of stopping at the first canvas, so the last one found is the
    // outermost.
    for (const GameObject* go = gameObject(); go; go = go->parentObject())
        if (auto* c = go->GetComponent<Canvas>())
            found = c;
    return found;
}

}  // namespace Engine
