#pragma once

#include <vector>

#include "engine/Math/Vector3.h"
#include "engine/Render/Color.h"

namespace Olvan::Core::Utils {

// Guide lines for the designers' view of the map. Nothing is drawn here: lines are recorded
// and whoever shows the designer's view (the road editor) draws them and clears the record.
// At game time nobody draws guides, so the record stays empty.
class DebugUtils {
  public:
    enum class LineKind { Debug, Gizmo };
    struct Line {
        Engine::Vector3 from;
        Engine::Vector3 to;
        Engine::Color color;
        LineKind kind = LineKind::Debug;
    };

    // 2π as a float, so every segment end lands where the same float sums give.
    static constexpr float kTwoPi = 6.2831855f;

    static void DrawLine(const Engine::Vector3& from, const Engine::Vector3& to, const Engine::Color& color,
                         LineKind kind = LineKind::Debug);

    // A circle in the plane z = center.z, as `segments` straight pieces starting at angle 0.
    static void DrawCircle(const Engine::Vector3& center, float radius, const Engine::Color& color,
                           int segments = 20);

    // A line from `from` to `to` with two head rays at `to`, each `arrowHeadLength` long and
    // `arrowHeadAngle` degrees off the way back along the line. The rays turn about the up axis
    // of the rotation that looks along the line with `up` as the world's up: with the default up
    // the head stands out of a flat map, so the map view passes the view axis (0, 0, 1) to see
    // the head in the map's plane. A line of zero length has no direction and gets no head.
    static void DrawArrow(const Engine::Vector3& from, const Engine::Vector3& to, const Engine::Color& color,
                          float arrowHeadLength = 50.0f, float arrowHeadAngle = 20.0f,
                          const Engine::Vector3& up = Engine::Vector3::up());
    static void DrawGizmoArrow(const Engine::Vector3& from, const Engine::Vector3& to,
                               const Engine::Color& color, float arrowHeadLength = 50.0f,
                               float arrowHeadAngle = 20.0f,
                               const Engine::Vector3& up = Engine::Vector3::up());

    // The two head rays' directions (unit length) that DrawArrow uses; none for a zero line.
    static bool ArrowHeadDirections(const Engine::Vector3& from, const Engine::Vector3& to,
                                    float arrowHeadAngle, const Engine::Vector3& up, Engine::Vector3& right,
                                    Engine::Vector3& left);

    static const std::vector<Line>& Lines();
    static void ClearLines();

  private:
    static void Arrow(const Engine::Vector3& from, const Engine::Vector3& to, const Engine::Color& color,
                      float arrowHeadLength, float arrowHeadAngle, const Engine::Vector3& up, LineKind kind);
};

}  // namespace Olvan::Core::Utils
