/*
 * Creates route lines under this object and finds, counts and destroys them by instance id. The
 * table holds weak references, so lines destroyed elsewhere leave dead entries that later
 * creations sweep out.
 */
#include "game/Map/Path/PathLinesManager.h"

#include <algorithm>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/DI/Container.h"
#include "game/Map/Path/PathLineFactory.h"

namespace Olvan::Map::Path {

void PathLinesManager::Inject(DI::Container& container) {
    _factory = &container.Resolve<PathLineFactory>();
}

// Returns 0 when no line could be made.
int32_t PathLinesManager::CreateLine(IPathProvider* provider) {
    if (!_factory)
        return 0;
    PathLineController* line = _factory->Create();
    if (!line)
        return 0;
    Engine::GameObject* object = line->gameObject();
    const int32_t id = object->GetInstanceID();
    object->name = "Line_" + std::to_string(id);
    object->transform()->SetParent(transform(), true);
    // Sweeping only at a threshold spreads its cost over many creations: 12 survivors set the next
    // sweep at 24 entries, 5 set it at 16.
    if (_activeLines.size() >= _sweepAt) {
        std::erase_if(_activeLines, [](const auto& entry) { return !entry.second; });
        _sweepAt = std::max<size_t>(16, 2 * _activeLines.size());
    }
    _activeLines.insert_or_assign(id, line);
    line->Folow(provider);
    return id;
}

void PathLinesManager::DestroyLine(int32_t id) {
    auto it = _activeLines.find(id);
    if (it == _activeLines.end())
        return;
    PathLineController* line = it->second.Get();
    _activeLines.erase(it);
    if (!line)
        return;
    // Drops the provider before the line's object is destroyed.
    line->Clear();
    Engine::Object::DestroyImmediate(line->gameObject());
}

PathLineController* PathLinesManager::FindLine(int32_t id) const {
    auto it = _activeLines.find(id);
    return it == _activeLines.end() ? nullptr : it->second.Get();
}

// Counts live lines only, so it can be lower than the table's size between sweeps.
int PathLinesManager::ActiveLineCount() const {
    return static_cast<int>(std::count_if(_activeLines.begin(), _activeLines.end(),
                                          [](const auto& entry) { return bool(entry.second); }));
}

}  // namespace Olvan::Map::Path
