#include "engine/Render/RenderList.h"

#include <algorithm>

#include "engine/Render/Camera.h"
#include "engine/Render/Renderer.h"

namespace Engine {

RenderList::RenderList(Runtime&) {
    _renderers.reserve(512);
    _keys.reserve(512);
    _added.reserve(64);
    _tail.reserve(512);
    _tailKeys.reserve(512);
    _cameras.reserve(4);
}

RenderList::Key RenderList::KeyOf(const Renderer& r) {
    return {r.sortingOrder(), r.creationOrder()};
}

const std::vector<Renderer*>& RenderList::renderers() {
    if (_holes > 0 || !_added.empty())
        Settle();
    return _renderers;
}

void RenderList::Add(Renderer* renderer) {
    if (renderer->_listed)
        return;
    renderer->_listed = true;
    renderer->_waitingAt = static_cast<uint32_t>(_added.size());
    _added.push_back(renderer);
}

void RenderList::Remove(Renderer* renderer) {
    if (!renderer->_listed)
        return;
    renderer->_listed = false;
    if (const uint32_t at = renderer->_waitingAt; at != Renderer::kNotWaiting) {
        // Added since the last draw. Without a draw (headless runs) every renderer that ever
        // came waits here, thousands of them, so it leaves by its own index: the last one
        // takes its place, and their order is the merge's to decide.
        renderer->_waitingAt = Renderer::kNotWaiting;
        Renderer* last = _added.back();
        _added[at] = last;
        last->_waitingAt = at;
        _added.pop_back();
        return;
    }
    // The key it was listed under: a renderer leaves the list before its sorting order changes.
    const Key key = KeyOf(*renderer);
    const auto at = std::lower_bound(_keys.begin(), _keys.end(), key);
    size_t i = static_cast<size_t>(at - _keys.begin());
    if (i == _renderers.size() || _renderers[i] != renderer)
        i = static_cast<size_t>(std::find(_renderers.begin(), _renderers.end(), renderer) -
                                _renderers.begin());
    if (i == _renderers.size())
        return;
    _renderers[i] = nullptr;
    _firstHole = _holes == 0 ? i : std::min(_firstHole, i);
    ++_holes;
}

void RenderList::Settle() {
    std::sort(_added.begin(), _added.end(),
              [](const Renderer* a, const Renderer* b) { return KeyOf(*a) < KeyOf(*b); });
    // Everything before the first hole and before where the first newcomer goes stays put.
    size_t start = _holes > 0 ? _firstHole : _renderers.size();
    if (!_added.empty()) {
        const Key first = KeyOf(*_added.front());
        start = static_cast<size_t>(
            std::upper_bound(_keys.begin(), _keys.begin() + static_cast<ptrdiff_t>(start), first) -
            _keys.begin());
    }
    _tail.clear();
    _tailKeys.clear();
    for (size_t i = start; i < _renderers.size(); ++i)
        if (_renderers[i]) {
            _tail.push_back(_renderers[i]);
            _tailKeys.push_back(_keys[i]);
        }
    _renderers.resize(start);
    _keys.resize(start);
    size_t a = 0, b = 0;
    while (a < _tail.size() || b < _added.size()) {
        if (b == _added.size() || (a < _tail.size() && _tailKeys[a] < KeyOf(*_added[b]))) {
            _renderers.push_back(_tail[a]);
            _keys.push_back(_tailKeys[a]);
            ++a;
        } else {
            _added[b]->_waitingAt = Renderer::kNotWaiting;
            _renderers.push_back(_added[b]);
            _keys.push_back(KeyOf(*_added[b]));
            ++b;
        }
    }
    _added.clear();
    _holes = 0;
    // Changes after the static layer leave it as it is; one inside it, or static renderers
    // joining its end, make it another picture.
    if (start > _staticRun)
        return;
    const size_t before = _staticRun;
    _staticRun = start;  // all static before the first change
    while (_staticRun < _renderers.size() && InStaticLayer(*_renderers[_staticRun]))
        ++_staticRun;
    if (start < before || _staticRun != before)
        ++_staticRevision;
}

bool RenderList::InStaticLayer(const Renderer& r) {
    return r.isStatic() && (r.kind() == RendererKind::Sprite || r.kind() == RendererKind::Line);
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
