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
    // Lines whose objects went some other way (the scene unloading) are forgotten here.
    std::erase_if(_activeLines, [](const Engine::Ref<PathLineController>& l) { return !l; });
    _activeLines.push_back(line);
    line->Folow(provider);
    return id;
}

void PathLinesManager::DestroyLine(int32_t id) {
    auto it = std::find_if(_activeLines.begin(), _activeLines.end(),
                           [id](const Engine::Ref<PathLineController>& l) {
                               return l && l->gameObject()->GetInstanceID() == id;
                           });
    if (it == _activeLines.end())
        return;
    PathLineController* line = it->Get();
    _activeLines.erase(it);
    line->Clear();
    Engine::Object::DestroyImmediate(line->gameObject());
}

int PathLinesManager::ActiveLineCount() const {
    return static_cast<int>(std::count_if(_activeLines.begin(), _activeLines.end(),
                                          [](const Engine::Ref<PathLineController>& l) { return bool(l); }));
}

}  // namespace Olvan::Map::Path
