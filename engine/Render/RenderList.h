#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/Runtime.h"

namespace Engine {

class Camera;
class Renderer;

// The world renderers and cameras of a runtime, kept ready for the backend: renderers() is
// in sorting order, then creation order. The list stays sorted: a renderer switched off leaves
// a hole found by binary search, one switched on (or given a new sorting order) waits beside
// the list (and leaves from there by its own index, however many wait), and the next
// renderers() merges those in and closes the holes in one pass over the part of the list after
// the first change. So switching a renderer on or off costs the same however long the list is.
// Nothing here allocates in a steady frame.
class RenderList : public RuntimeSystem {
  public:
    explicit RenderList(Runtime& runtime);

    const std::vector<Renderer*>& renderers();

    // The static layer: the leading run of renderers() that are static sprites and lines,
    // and a revision that changes whenever what they draw may have changed (one of them
    // changed, came, went or moved in the order), short of their transforms and the camera.
    size_t staticLayerSize() {
        renderers();
        return _staticRun;
    }
    uint64_t staticLayerRevision() const { return _staticRevision; }
    void StaticLayerChanged() { ++_staticRevision; }
    // Active cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return _cameras; }
    Camera* mainCamera() const;

    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);

  private:
    // Where a renderer sorts: its sorting order, then its creation stamp (unique, so the
    // order is total and ties never depend on how the list was built).
    struct Key {
        int order;
        uint64_t creation;
        bool operator<(const Key& o) const {
            return order != o.order ? order < o.order : creation < o.creation;
        }
    };
    static Key KeyOf(const Renderer& r);
    void Settle();
    static bool InStaticLayer(const Renderer& r);

    // Sorted; null where a renderer left since the last Settle (its key stays, so the
    // search still works).
    std::vector<Renderer*> _renderers;
    std::vector<Key> _keys;
    // Added since the last Settle, in no order.
    std::vector<Renderer*> _added;
    // Scratch for the merge.
    std::vector<Renderer*> _tail;
    std::vector<Key> _tailKeys;
    size_t _holes = 0;
    size_t _staticRun = 0;
    uint64_t _staticRevision = 0;
    size_t _firstHole = 0;
    std::vector<Camera*> _cameras;
};

}  // namespace Engine
