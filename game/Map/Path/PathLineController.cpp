/*
 * Keeps a line renderer in step with a provider's path. Each LateUpdate either moves the first
 * point alone or copies the whole path and remembers its revision, count and feed for the next
 * frame.
 */
#include "game/Map/Path/PathLineController.h"

#include "engine/Core/GameObject.h"

namespace Olvan::Map::Path {

void PathLineController::Awake() {
    if (!_line)
        _line = GetComponent<Engine::LineRenderer>();
}

void PathLineController::Folow(IPathProvider* provider) {
    _provider = provider;
    _providerLife.reset();
    // Forces a full redraw: a new provider could report the same revision as the old one, say 7,
    // and its route would otherwise never be read.
    _drawnRevision = 0;
    _feed = {};
    if (auto* object = dynamic_cast<Engine::Object*>(provider))
        _providerLife = object->liveness();
}

void PathLineController::Clear() {
    _provider = nullptr;
    _providerLife.reset();
    _drawnRevision = 0;
    _feed = {};
}

IPathProvider* PathLineController::provider() const {
    if (_providerLife && !_providerLife->alive)
        return nullptr;
    return _provider;
}

void PathLineController::LateUpdate() {
    IPathProvider* source = provider();
    Engine::LineRenderer* renderer = _line.Get();
    if (!source || !renderer)
        return;
    const bool fed = _feed.live();
    const uint64_t revision = fed ? *_feed.revision : source->PathRevision();
    // With revision 7 and 12 points drawn, another 7 moves point 0 only; an 8, a 0 or a renderer
    // holding other than 12 points redraws everything.
    if (revision != 0 && revision == _drawnRevision && _drawnCount > 0 &&
        renderer->positionCount() == static_cast<int>(_drawnCount)) {
        renderer->SetPosition(0, fed ? _feed.anchor->position() + _feed.offset : source->PathStart());
        return;
    }
    // Setting the points sets their count; storage is reused once it is large enough.
    const std::span<const Engine::Vector3> path = source->GetPath();
    renderer->SetPositions(path);
    _drawnRevision = revision;
    _drawnCount = path.size();
    _feed = source->PathFeed();
}

}  // namespace Olvan::Map::Path
