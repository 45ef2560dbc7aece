#pragma once

#include <cstddef>
#include <vector>

#include "engine/Math/Vector3.h"
#include "engine/Render/Gradient.h"
#include "engine/Render/Renderer.h"

namespace Engine {

// A ribbon behind a moving object. It records where the object has been after every frame's
// movement (LateUpdate) and forgets points older than `time` seconds of game time, so a time
// of 0 draws nothing. Along its length 0 is the object (newest) and 1 the tail (oldest).
class TrailRenderer : public Renderer {
  public:
    struct Point {
        Vector3 position;
        double birthTime;  // Time::time() when recorded
    };

    TrailRenderer() : Renderer(RendererKind::Trail) {}

    // Seconds a point lives.
    float time = 0.5f;
    // A new point is kept once the object has moved this far from the last one.
    float minVertexDistance = 0.1f;
    // While off, the trail stops growing but the old points still fade away.
    bool emitting = true;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;

    // Oldest first; the last point follows the object.
    const std::vector<Point>& points() const {
        DropExpired();
        return _points;
    }
    int positionCount() const { return static_cast<int>(_points.size() - _first); }
    // Forgets every point, e.g. after the object jumps.
    void Clear() {
        _points.clear();
        _first = 0;
    }
    // Makes room for this many points up front, so a trail that grows to that length never
    // allocates while it is drawn (the fleet's frames must not touch the heap).
    void ReservePoints(int count) {
        if (count > 0)
            _points.reserve(static_cast<size_t>(count));
    }

    float WidthAt(float t) const;
    Color ColorAt(float t) const { return colorGradient.Evaluate(t); }

    void OnEnable() override;
    void LateUpdate() override;

  private:
    // Points age out at the front one or two a frame; they are only marked gone there and
    // moved out in one go when room is needed or somebody reads the points.
    void DropExpired() const {
        if (_first > 0) {
            _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(_first));
            _first = 0;
        }
    }
    void Push(const Point& p) {
        if (_points.size() == _points.capacity())
            DropExpired();
        _points.push_back(p);
        _beforeLastPosition = _lastPosition;
        _lastPosition = p.position;
    }

    // Beside the settings the frame's update reads: a fleet's trails are each visited once a
    // frame, and the fewer lines that visit touches the better.
    mutable std::vector<Point> _points;  // from _first on: the live points
    mutable size_t _first = 0;
    // The positions of the last two points (while there are that many), kept here as well: the
    // frame's update compares the object's position with them, and reading them from the
    // points' storage would visit its far end every frame.
    Vector3 _lastPosition;
    Vector3 _beforeLastPosition;

  public:
    // Read when drawn; kept after what every frame reads.
    Gradient colorGradient;
};

}  // namespace Engine
