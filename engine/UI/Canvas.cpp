/*
 * Fits a root overlay canvas to the screen, converts points between screen and world, and keeps
 * the canvas listed with the UISystem. Enabling lists a root canvas and forces a layout; disabling
 * takes it off again. Unforced UpdateLayout calls do work only when the screen's revision has
 * moved on. Render mode and sorting order change only while the canvas is off the list, since its
 * place there depends on them.
 */
#include "engine/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Screen.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UISystem.h"

namespace Engine {

namespace {
uint64_t NextCanvasOrder() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Canvas::Canvas(CanvasRenderMode mode) : _renderMode(mode), _creationOrder(NextCanvasOrder()) {}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    if (mode == _renderMode)
        return;
    // Off the sorted list under the old key and back in under the new one.
    auto* ui = gameObject()->scene()->runtime().Find<UISystem>();
    // Remembered so that a canvas that was not listed, such as a nested one, is not added by a
    // mode change.
    const bool listed = ui && ui->Unlist(this);
    _renderMode = mode;
    if (listed)
        ui->AddCanvas(this);
    RectTransform* rt = rectTransform();
    if (mode == CanvasRenderMode::WorldSpace && _laidOut && rt) {
        rt->SetLocalPosition(_ownPosition);
        rt->SetLocalScale(_ownScale);
        rt->SetSizeDelta(_ownSize);
    }
    _laidOut = false;
    UpdateLayout(true);
}

// Null when the object has a plain transform, so callers check the result.
RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* go = gameObject()->parentObject(); go; go = go->parentObject())
        if (go->GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::SetSortingOrder(int order) {
    if (order == _sortingOrder)
        return;
    auto* ui = gameObject()->scene()->runtime().Find<UISystem>();
    const bool listed = ui && ui->Unlist(this);
    // Changed between Unlist and AddCanvas, so the list never holds the canvas under a stale key.
    _sortingOrder = order;
    if (listed)
        ui->AddCanvas(this);
}

float Canvas::scaleFactor() const {
    if (_renderMode != CanvasRenderMode::ScreenSpaceOverlay)
        return 1.0f;
    float rw = referenceResolution.x, rh = referenceResolution.y;
    // Written negated so that NaN, as well as zero and negative sizes, falls back to 1 before the
    // divisions.
    if (!(rw > 0.0f) || !(rh > 0.0f))
        return 1.0f;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The smaller ratio keeps the whole reference area on screen.
    const float fit = std::min(w / rw, h / rh);
    if (!(minimumHeight > 0.0f) || minimumHeight >= rh)
        return fit;
    // Gives up height, down to `minimumHeight`, for a larger scale while the width still fits.
    // Reference 1000x2000 with minimum 1600 on a 1000x1600 screen: `fit` is 0.8, the second term
    // 1, so the scale is 1.
    return std::max(fit, std::min(w / rw, h / minimumHeight));
}

Camera* Canvas::ViewCamera() const {
    if (Camera* c = worldCamera.Get())
        return c;
    return Camera::main();
}

Vector2 Canvas::WorldToScreenPoint(const Vector3& world) const {
    if (_renderMode == CanvasRenderMode::WorldSpace)
        if (Camera* cam = ViewCamera())
            return Vector2(cam->WorldToScreenPoint(world));
    // Overlay units are pixels with y up, while screen y runs down: 100 on a 1080-high screen
    // becomes 980. A world-space canvas without a camera ends up here too.
    return {world.x, static_cast<float>(Screen::height()) - world.y};
}

Vector3 Canvas::ScreenToWorldPoint(Vector2 screen) const {
    float z = transform()->position().z;
    if (_renderMode == CanvasRenderMode::WorldSpace)
        if (Camera* cam = ViewCamera()) {
            // Depth is measured along world z: a canvas at 0 seen from -10 passes 10. The result
            // then gets the canvas's own z back, so it lies exactly on its plane.
            Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, z - cam->transform()->position().z});
            return {w.x, w.y, z};
        }
    return {screen.x, static_cast<float>(Screen::height()) - screen.y, z};
}

void Canvas::UpdateLayout(bool force) {
    if (_renderMode != CanvasRenderMode::ScreenSpaceOverlay || !isRootCanvas())
        return;
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    if (!force && _laidOut && _layoutRevision == Screen::revision())
        return;
    _laidOut = true;
    _layoutRevision = Screen::revision();

    float s = scaleFactor();
    float h = static_cast<float>(Screen::height());
    Rect area = useSafeArea ? Screen::safeArea() : Rect(0, 0, static_cast<float>(Screen::width()), h);
    rt->SetLocalRotation(Quaternion::identity());
    rt->SetLocalScale({s, s, 1.0f});
    // Divided by the scale so that the scaled rect covers the area: 1200 pixels at scale 2 need
    // 600 units.
    rt->SetSizeDelta({area.width / s, area.height / s});
    // The position is that of the pivot, not a corner. On a 1000-high screen with an area from 50
    // to 950, the bottom is at 50 and a pivot of 0.5 lands at 500.
    Vector2 pivot = rt->pivot();
    // Canvas space is screen pixels with y up, so the y-down safe area flips.
    Vector3 at{area.x + pivot.x * area.width, h - (area.yMax()) + pivot.y * area.height, 0.0f};
    // `at` is in world space; only without a parent is the local position the same thing.
    if (rt->parent())
        rt->SetPosition(at);
    else
        rt->SetLocalPosition(at);
}

void Canvas::OnEnable() {
    Runtime& rt = gameObject()->scene()->runtime();
    rt.Get<EventSystem>();
    // A nested canvas is left off the list, and UpdateLayout returns early for it.
    if (isRootCanvas())
        rt.Get<UISystem>().AddCanvas(this);
    UpdateLayout(true);
}

void Canvas::OnDisable() {
    // Find may give null, in which case there is no list to leave.
    if (auto* ui = gameObject()->scene()->runtime().Find<UISystem>())
        ui->RemoveCanvas(this);
}

}  // namespace Engine
