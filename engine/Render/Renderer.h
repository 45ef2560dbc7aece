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
    // background). The static sprites and lines at the bottom of the draw order make the
    // render list's static layer, which a backend may draw once into a picture of its own and
    // reuse while the layer's revision, its transforms and the camera stay the same. Changes
    // are still seen: every setter of what a renderer draws marks its layer changed.
    bool isStatic() const { return _static; }
    void SetStatic(bool value);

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
    // What this renderer draws has changed: the static layer it may be in is drawn again.
    void DrawnChanged() {
        if (_static && _listed)
            StaticLayerChanged();
    }

  private:
    friend class RenderList;
    void StaticLayerChanged();
    bool _static = false;
    RendererKind _kind;
    int _sortingOrder = 0;
    uint64_t _creationOrder;
    static constexpr uint32_t kNotWaiting = 0xffffffffu;
    bool _listed = false;
    // Listed, but not merged into the sorted list yet: its place among the newcomers.
    uint32_t _waitingAt = kNotWaiting;
};

}  // namespace Engine
