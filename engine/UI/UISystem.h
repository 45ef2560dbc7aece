#pragma once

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
    // Puts the canvases in draw order when a key changed since the last time.
    void SortCanvases();
    void Collect(GameObject* go, Canvas* canvas, float alpha, bool interactable, bool blocks);

    Runtime& _runtime;
    std::vector<Canvas*> _canvases;
    std::vector<UIDrawItem> _drawList;
    bool _sorted = true;
    int _hook = 0;
};

}  // namespace Engine
