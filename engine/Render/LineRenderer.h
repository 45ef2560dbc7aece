#pragma once

#include <span>
#include <vector>

#include "engine/Math/Vector3.h"
#include "engine/Render/Gradient.h"
#include "engine/Render/Renderer.h"

namespace Engine {

// A polyline through its points, with a width and colour that run from start to end.
// Points are world positions, or local to the object when useWorldSpace is off. Setting the
// same number of points every frame reuses the storage.
class LineRenderer : public Renderer {
  public:
    LineRenderer() : Renderer(RendererKind::Line) {}

    // What is drawn goes through setters, so a change redraws the ground it may be part of.
    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool value);
    // Joins the last point back to the first.
    bool loop() const { return _loop; }
    void SetLoop(bool value);
    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    float widthMultiplier() const { return _widthMultiplier; }
    void SetWidths(float start, float end);
    void SetWidthMultiplier(float value);

    // Colour along the line, 0 at the first point and 1 at the last.
    const Gradient& colorGradient() const { return _colorGradient; }
    void SetColorGradient(Gradient gradient);
    void SetColor(Color c) { SetColorGradient(Gradient(c, c)); }
    void SetColors(Color start, Color end) { SetColorGradient(Gradient(start, end)); }
    Color startColor() const { return _colorGradient.Evaluate(0.0f); }
    Color endColor() const { return _colorGradient.Evaluate(1.0f); }

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Grows with the last point repeated (or zeros), shrinks from the end; negative counts mean 0.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (and read as zero), as a bad index from a route is not worth a crash.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return _positions; }
    // The point in world space, whichever space the line is kept in.
    Vector3 GetWorldPosition(int index) const;

    // Width (times widthMultiplier) and colour at a fraction 0..1 along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const { return _colorGradient.Evaluate(t); }

  private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    float _widthMultiplier = 1.0f;
    Gradient _colorGradient;
};

}  // namespace Engine
