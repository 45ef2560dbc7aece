#pragma once

#include <vector>

#include "engine/Core/Runtime.h"

namespace Engine {

class Camera;
class Renderer;

// The world renderers and cameras of a runtime, kept ready for the backend: renderers() is
// sorted by sorting order, then creation order, and only re-sorted after a change. Nothing
// here allocates in a steady frame.
class RenderList : public RuntimeSystem {
  public:
    explicit RenderList(Runtime& runtime);

    const std::vector<Renderer*>& renderers();
    // Active cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return _cameras; }
    Camera* mainCamera() const;

    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    void MarkUnsorted() { _sorted = false; }
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);

  private:
    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _cameras;
    bool _sorted = true;
};

}  // namespace Engine
