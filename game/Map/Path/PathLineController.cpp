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
    if (auto* object = dynamic_cast<Engine::Object*>(provider))
        _providerLife = object->liveness();
}

void PathLineController::Clear() {
    _provider = nullptr;
    _providerLife.reset();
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
    // Setting the points sets their count; storage is reused once it is large enough.
    renderer->SetPositions(source->GetPath());
}

}  // namespace Olvan::Map::Path
