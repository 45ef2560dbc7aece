/*
 * Collects debug lines in one list shared by the whole process; Lines reads it and ClearLines
 * empties it. Circles and arrows are broken down into DrawLine calls, and debug and gizmo arrows
 * differ only in the kind stamped on their lines. The list grows until it is cleared, and calls
 * must not overlap between threads.
 */
#include "game/Core/Utils/DebugUtils.h"

#include <cmath>

#include "engine/Math/Quaternion.h"

namespace Olvan::Core::Utils {

namespace {

std::vector<DebugUtils::Line>& Record() {
    // Built on first use, so a static initialiser elsewhere can already draw.
    static std::vector<DebugUtils::Line> lines;
    return lines;
}

}  // namespace

void DebugUtils::DrawLine(const Engine::Vector3& from, const Engine::Vector3& to, const Engine::Color& color,
                          LineKind kind) {
    Record().push_back(Line{from, to, color, kind});
}

void DebugUtils::DrawCircle(const Engine::Vector3& center, float radius, const Engine::Color& color,
                            int segments) {
    // No pieces, no circle; a negative count would otherwise loop nowhere.
    if (segments <= 0)
        return;
    const float n = static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        // With 4 segments, i = 1 spans a quarter turn to half a turn; on the last piece i + 1
        // equals the count, which closes the circle.
        const float a = static_cast<float>(i) / n * kTwoPi;
        const float b = static_cast<float>(i + 1) * kTwoPi / n;
        DrawLine(center + Engine::Vector3{std::cos(a), std::sin(a), 0.0f} * radius,
                 center + Engine::Vector3{std::cos(b), std::sin(b), 0.0f} * radius, color);
    }
}

bool DebugUtils::ArrowHeadDirections(const Engine::Vector3& from, const Engine::Vector3& to,
                                     float arrowHeadAngle, const Engine::Vector3& up, Engine::Vector3& right,
                                     Engine::Vector3& left) {
    const Engine::Vector3 forward = (to - from).normalized();
    // A line without length has no direction, so the outputs are left untouched.
    if (forward.sqrMagnitude() == 0.0f)
        return false;
    // The up axis of the rotation looking along the line: the world up made square to it. A
    // line straight along the world up falls back to another axis, as a look rotation does.
    Engine::Vector3 axis = up - forward * Engine::Vector3::Dot(up, forward);
    if (axis.sqrMagnitude() < 1e-10f) {
        // World right serves unless the line itself runs nearly along x, where squaring it to the
        // line would again leave almost nothing.
        const Engine::Vector3 other =
            std::fabs(forward.x) < 0.9f ? Engine::Vector3::right() : Engine::Vector3::forward();
        axis = other - forward * Engine::Vector3::Dot(other, forward);
    }
    axis = axis.normalized();
    // Turning by 180 points back along the line and the head angle opens the strokes: an angle of
    // 20 gives turns of 200 and 160, each 20 degrees off the way back.
    right = (Engine::Quaternion::AngleAxis(180.0f + arrowHeadAngle, axis) * forward).normalized();
    left = (Engine::Quaternion::AngleAxis(180.0f - arrowHeadAngle, axis) * forward).normalized();
    return true;
}

void DebugUtils::Arrow(const Engine::Vector3& from, const Engine::Vector3& to, const Engine::Color& color,
                       float arrowHeadLength, float arrowHeadAngle, const Engine::Vector3& up,
                       LineKind kind) {
    // The shaft is recorded before the direction test, so a line too short for a head still leaves
    // its entry.
    DrawLine(from, to, color, kind);
    Engine::Vector3 right, left;
    if (!ArrowHeadDirections(from, to, arrowHeadAngle, up, right, left))
        return;
    DrawLine(to, to + right * arrowHeadLength, color, kind);
    DrawLine(to, to + left * arrowHeadLength, color, kind);
}

void DebugUtils::DrawArrow(const Engine::Vector3& from, const Engine::Vector3& to, const Engine::Color& color,
                           float arrowHeadLength, float arrowHeadAngle, const Engine::Vector3& up) {
    Arrow(from, to, color, arrowHeadLength, arrowHeadAngle, up, LineKind::Debug);
}

void DebugUtils::DrawGizmoArrow(const Engine::Vector3& from, const Engine::Vector3& to,
                                const Engine::Color& color, float arrowHeadLength, float arrowHeadAngle,
                                const Engine::Vector3& up) {
    Arrow(from, to, color, arrowHeadLength, arrowHeadAngle, up, LineKind::Gizmo);
}

// The reference is to the live list: later draws and ClearLines show through it, so copy it to
// keep a snapshot.
const std::vector<DebugUtils::Line>& DebugUtils::Lines() {
    return Record();
}

void DebugUtils::ClearLines() {
    Record().clear();
}

}  // namespace Olvan::Core::Utils
