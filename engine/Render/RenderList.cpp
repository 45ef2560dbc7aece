#include "engine/Render/RenderList.h"

#include <algorithm>

#include "engine/Render/Camera.h"
#include "engine/Render/Renderer.h"

namespace Engine {

RenderList::RenderList(Runtime&) {
    _renderers.reserve(512);
    _cameras.reserve(4);
}

const std::vector<Renderer*>& RenderList::renderers() {
    if (!_sorted) {
        // A total order (creation stamps are unique), so an unstable sort is deterministic.
        std::sort(_renderers.begin(), _renderers.end(), [](const Renderer* a, const Renderer* b) {
            if (a->sortingOrder() != b->sortingOrder())
                return a->sortingOrder() < b->sortingOrder();
            return a->creationOrder() < b->creationOrder();
        });
        _sorted = true;
    }
    return _renderers;
}

void RenderList::Add(Renderer* renderer) {
    if (renderer->_listed)
        return;
    renderer->_listed = true;
    _renderers.push_back(renderer);
    _sorted = false;
}

void RenderList::Remove(Renderer* renderer) {
    if (!renderer->_listed)
        return;
    renderer->_listed = false;
    // Order-preserving erase: the rest stays sorted.
    std::erase(_renderers, renderer);
}

void RenderList::AddCamera(Camera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end())
        _cameras.push_back(camera);
}

void RenderList::RemoveCamera(Camera* camera) {
    std::erase(_cameras, camera);
}

Camera* RenderList::mainCamera() const {
    for (Camera* c : _cameras)
        if (c->isMainCamera)
            return c;
    return _cameras.empty() ? nullptr : _cameras.front();
}

}  // namespace Engine
