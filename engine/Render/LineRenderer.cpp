/*
 * Holds a polyline's points, widths and colours and calls DrawnChanged when they change. Apart
 * from the gradient setter, the setters first compare with the stored value and return early if it
 * is equal, so repeating the same data each frame causes no redraw. Reads go through GetPosition,
 * which bounds-checks the index, and GetWorldPosition builds on it.
 */
#include "engine/Render/LineRenderer.h"

#include <algorithm>

#include "engine/Core/Transform.h"
#include "engine/Math/Mathf.h"

namespace Engine {

void LineRenderer::SetPositionCount(int count) {
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    // Taken before the resize: growing from 2 points to 4 makes points 2 and 3 copies of point 1.
    Vector3 fill = _positions.empty() ? Vector3{} : _positions.back();
    if (n == _positions.size())
        return;
    _positions.resize(n, fill);
    DrawnChanged();
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount())
        return;
    Vector3& at = _positions[static_cast<size_t>(index)];
    if (at == position)
        return;
    at = position;
    DrawnChanged();
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _positions[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    // Comparing both ranges by their ends makes a different length count as a change.
    if (std::equal(positions.begin(), positions.end(), _positions.begin(), _positions.end()))
        return;
    _positions.assign(positions.begin(), positions.end());
    DrawnChanged();
}

void LineRenderer::SetUseWorldSpace(bool value) {
    if (value == _useWorldSpace)
        return;
    _useWorldSpace = value;
    DrawnChanged();
}

void LineRenderer::SetLoop(bool value) {
    if (value == _loop)
        return;
    _loop = value;
    DrawnChanged();
}

void LineRenderer::SetWidths(float start, float end) {
    if (start == _startWidth && end == _endWidth)
        return;
    _startWidth = start;
    _endWidth = end;
    DrawnChanged();
}

void LineRenderer::SetWidthMultiplier(float value) {
    if (value == _widthMultiplier)
        return;
    _widthMultiplier = value;
    DrawnChanged();
}

// Gradients are not compared, so every call reports a change, including those from SetColor and
// SetColors.
void LineRenderer::SetColorGradient(Gradient gradient) {
    _colorGradient = std::move(gradient);
    DrawnChanged();
}

Vector3 LineRenderer::GetWorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return _useWorldSpace ? p : transform()->TransformPoint(p);
}

// Widths 0.2 and 0.4 with multiplier 2 give 0.6 at t = 0.5.
float LineRenderer::WidthAt(float t) const {
    return Mathf::Lerp(_startWidth, _endWidth, t) * _widthMultiplier;
}

}  // namespace Engine
