#pragma once

#include <cstdint>

#include "engine/Core/Component.h"

namespace Engine {

enum class RendererKind : uint8_t { Sprite, Line, Trail, Particles };

// Base of everything drawn in the world. While enabled on an active object a renderer is in
// the runtime's RenderList, which the backend walks in sorting order (then creation order).
// Subclasses that override OnEnable or OnDisable call these too.
class Renderer : public Component {
  public:
    RendererKind kind() const { return _kind; }

    // A hint that this renderer's picture rarely changes (the ground of a map: its roads and
    // background). A backend may draw the static renderers at the bottom of the draw order
    // once into a picture of their own and reuse it while none of them, nor the camera,
    // changes. Changes are still seen; each just costs a redraw of that picture.
    bool isStatic = false;

    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);

    // Stamped at construction; ties in sorting order draw in this order.
    uint64_t creationOrder() const { return _creationOrder; }
    // In the render list right now.
    bool isVisible() const { return _listed; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    explicit Renderer(RendererKind kind);

  private:
    friend class RenderList;
    RendererKind _kind;
    int _sortingOrder = 0;
    uint64_t _creationOrder;
    bool _listed = false;
    // Listed, but not merged into the sorted list yet.
    bool _waiting = false;
};

}  // namespace Engine
