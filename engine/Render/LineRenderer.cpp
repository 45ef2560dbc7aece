#include "engine/Render/LineRenderer.h"

#include <algorithm>

#include "engine/Core/Transform.h"
#include "engine/Math/Mathf.h"

namespace Engine {

void LineRenderer::SetPositionCount(int count) {
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    Vector3 fill = _positions.empty() ? Vector3{} : _positions.back();
    _positions.resize(n, fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount())
        _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _positions[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    _positions.assign(positions.begin(), positions.end());
}

Vector3 LineRenderer::GetWorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform()->TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const {
    return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier;
}

}  // namespace Engine
