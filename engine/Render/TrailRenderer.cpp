#include "engine/Render/TrailRenderer.h"

#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Mathf.h"

namespace Engine {

float TrailRenderer::WidthAt(float t) const {
    return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier;
}

void TrailRenderer::OnEnable() {
    // A trail switched back on starts where the object is, not where it was when switched off.
    Clear();
    Renderer::OnEnable();
}

void TrailRenderer::LateUpdate() {
    if (!(time > 0.0f)) {
        Clear();
        return;
    }
    const double now = Time::time();
    size_t first = _first;
    while (first < _points.size() && now - _points[first].birthTime > time)
        ++first;
    _first = first;
    if (first == _points.size())
        Clear();
    if (!emitting)
        return;

    Vector3 here = transform()->position();
    if (_points.empty()) {
        Push({here, now});
        return;
    }
    // The last point follows the object until it is far enough from the one before it to
    // stand on its own; then a new head starts.
    const size_t n = _points.size();
    if (n - _first >= 2 && Vector3::Distance(_beforeLastPosition, here) < minVertexDistance) {
        _points[n - 1] = {here, now};
        _lastPosition = here;
    } else if (Vector3::Distance(_lastPosition, here) > 0.0f) {
        Push({here, now});
    } else {
        _points[n - 1].birthTime = now;
    }
}

}  // namespace Engine
