/*
 * Converts between window pixels and world units for an orthographic view, and keeps the camera
 * listed in its runtime's RenderList while enabled. The conversions rest on halfExtents, which
 * takes the height from orthographicSize and the width from aspect.
 */
#include "engine/Render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Render/RenderList.h"
#include "engine/Render/Screen.h"

namespace Engine {

namespace {
// A zero or negative size would divide by zero in the conversions.
constexpr float kMinHalfExtent = 1e-6f;
}  // namespace

float Camera::aspect() const {
    if (_aspectOverride > 0.0f)
        return _aspectOverride;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::SetAspect(float value) {
    // Zero, negative, infinite and NaN values all become 0, which aspect() reads as no override.
    _aspectOverride = std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

Vector2 Camera::halfExtents() const {
    // A negative size counts by its magnitude, and a NaN or infinite one as 1.
    float h = std::isfinite(orthographicSize) ? std::max(std::fabs(orthographicSize), kMinHalfExtent) : 1.0f;
    return {h * aspect(), h};
}

float Camera::unitsPerPixel() const {
    return 2.0f * halfExtents().y / static_cast<float>(pixelHeight());
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector2 half = halfExtents();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // y flips because pixels grow downwards. In an 800 x 600 window with size 5 and no aspect
    // override, pixel (800, 0) gives local (6.67, 5) and the centre (400, 300) gives (0, 0).
    Vector3 local{(screen.x / w - 0.5f) * 2.0f * half.x, (0.5f - screen.y / h) * 2.0f * half.y, screen.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector2 half = halfExtents();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const Transform* t = transform();
    // Takes off the position, then the rotation: the reverse of the order in ScreenToWorldPoint.
    Vector3 d = Quaternion::Inverse(t->rotation()) * (world - t->position());
    return {(d.x / (2.0f * half.x) + 0.5f) * w, (0.5f - d.y / (2.0f * half.y)) * h, d.z};
}

Vector2 Camera::ScreenToWorldVector(Vector2 screenDelta) const {
    float upp = unitsPerPixel();
    // No position is added, as this is a movement. At size 5 and 600 pixels of height, 60 pixels
    // down become 1 unit down.
    Vector3 local{screenDelta.x * upp, -screenDelta.y * upp, 0.0f};
    return Vector2(transform()->rotation() * local);
}

Camera* Camera::main() {
    Runtime* rt = Runtime::Current();
    if (!rt)
        return nullptr;
    RenderList* list = rt->Find<RenderList>();
    return list ? list->mainCamera() : nullptr;
}

void Camera::OnEnable() {
    gameObject()->scene()->runtime().Get<RenderList>().AddCamera(this);
}

void Camera::OnDisable() {
    // Find may answer null, and then there is no list to leave.
    if (auto* list = gameObject()->scene()->runtime().Find<RenderList>())
        list->RemoveCamera(this);
}

}  // namespace Engine
