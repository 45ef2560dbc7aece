#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Math/Vector2.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

// One graphic to draw, in draw order, with what the canvas groups above it say.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;  // the graphic's, never null in a built list
    float alpha = 1.0f;             // canvas-group alpha, multiplied down the tree
    bool blocksRaycasts = true;
    bool interactable = true;
};

// The root canvases of a runtime and the UI draw list. Draw order: world canvases, then
// screen canvases, each by sorting order (then creation order); inside a canvas parents draw
// before children and later siblings over earlier ones. Taps test the same list from the top.
//
// Pooled markers bring world canvases in and out all the time, thousands of them in a big
// fleet, so the canvas list never closes a gap on the spot: a canvas that leaves leaves a hole
// (its key stays, so binary search still works), one that comes back under the same key takes
// its hole again, and any other newcomer waits, sorted, beside the list. The next walk (the
// layout pass at the start of every frame, the draw list, canvases()) merges the newcomers in,
// in place, moving only the part of the list after the first of them; holes are closed once
// they are a fair share of the list (and always for canvases()).
class UISystem : public RuntimeSystem {
  public:
    explicit UISystem(Runtime& runtime);
    ~UISystem() override;

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Takes a canvas off the list, the draw list left as it is, before its draw order keys
    // change; true when it was listed (so it goes back in with AddCanvas).
    bool Unlist(Canvas* canvas);
    void MarkUnsorted() { _sorted = false; }
    // Root canvases in draw order.
    const std::vector<Canvas*>& canvases();

    // Lays the canvases out for the current screen.
    void UpdateLayouts(bool force = false);

    // Rebuilds and answers the draw list (reusing its storage) with every enabled graphic
    // of every active root canvas.
    const std::vector<UIDrawItem>& BuildDrawList();
    const std::vector<UIDrawItem>& drawList() const { return _drawList; }

    // The topmost graphic under a screen point that takes taps (a raycast target whose groups
    // block raycasts), from the current draw list; null when none.
    const UIDrawItem* Raycast(Vector2 screen);

    // Canvas-group alpha and locks for an object, walking up its parents.
    struct GroupState {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static GroupState GroupStateOf(const GameObject* go);

  private:
    // Where a root canvas draws: world before screen, then sorting order, then creation order
    // (unique, so no two canvases tie).
    struct CanvasKey {
        bool screen;
        int order;
        uint64_t creation;
        auto operator<=>(const CanvasKey&) const = default;
    };
    static CanvasKey KeyOf(const Canvas& canvas);
    // Ready for a walk: the newcomers merged in, and the holes closed when `allHoles` or once
    // they are a fair share (walks step over the rest); everything sorted afresh after
    // MarkUnsorted.
    void Settle(bool allHoles);
    void Collect(GameObject* go, Canvas* canvas, float alpha, bool interactable, bool blocks);

    Runtime& _runtime;
    // Sorted by _keys; null where a canvas left (its key kept).
    std::vector<Canvas*> _canvases;
    std::vector<CanvasKey> _keys;
    // Listed since the last walk with no hole of their own to go back to, sorted.
    std::vector<Canvas*> _waiting;
    std::vector<CanvasKey> _waitingKeys;
    size_t _holes = 0;
    size_t _firstHole = 0;
    std::vector<UIDrawItem> _drawList;
    bool _sorted = true;
    int _hook = 0;
};

}  // namespace Engine
