/*
 * Places the order generator, the global manager and the effect spawner in the scene as three
 * objects with one component each. Build creates the generator first and then reads its settings,
 * because the component's own field values serve as defaults for its range and order limit; Find
 * later collects the same components by type.
 */
#include "game/Scenes/TaskScene.h"

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "game/Map/TaskFXs/TaskProgressFXSpawner.h"
#include "game/Map/Tasks/TaskGenerator.h"
#include "game/Map/Tasks/TaskGlobalManager.h"
#include "game/Scenes/ContentJson.h"
#include "game/Scenes/TemplateValues.h"

namespace Scenes {

namespace {
// In seconds; the report in Build spells out the same 600, so the two must change together.
constexpr float kMaxGenerationWait = 600.0f;
}  // namespace

TaskScene::Parts TaskScene::Build(Engine::Scene& scene, Engine::Transform* parent) {
    using Olvan::Map::Task::TaskGenerator;
    using Olvan::Map::Task::TaskGlobalManager;
    using Olvan::Map::Task::TaskProgressFXSpawner;
    const nlohmann::json doc = LoadContentObject(kGeneratorFile);
    const TemplateValues v(doc, kGeneratorFile);
    Parts parts;
    Engine::GameObject* generator = scene.CreateGameObject("TaskGenerator", parent);
    parts.generator = generator->AddComponent<TaskGenerator>();
    Engine::Vector2 range = v.Vec2("taskGenerationRange", parts.generator->_taskGenerationRange);
    // Orders that come less than once in ten minutes, or never at all, leave nothing to play.
    if (!(range.x >= 0.0f) || range.x > range.y || range.y > kMaxGenerationWait) {
        v.Report("taskGenerationRange",
                 "must be [shortest, longest] seconds with 0 <= shortest <= longest <= 600");
        // The pair is dropped as a whole: [5, 700] loses its good 5 too, so the shortest and
        // longest wait come from the same source.
        range = parts.generator->_taskGenerationRange;
    }
    parts.generator->_taskGenerationRange = range;
    // With no room for an order none comes, so there is never the pay for a van that adds room.
    parts.generator->_maxTaskAmount = v.Int("maxTaskAmount", parts.generator->_maxTaskAmount, 1, 1000);
    parts.generator->AutoStart = v.Bool("autoStart", true);
    parts.globalManager =
        scene.CreateGameObject("TaskGlobalManager", parent)->AddComponent<TaskGlobalManager>();
    parts.fxSpawner =
        scene.CreateGameObject("TaskProgressFXSpawner", parent)->AddComponent<TaskProgressFXSpawner>();
    return parts;
}

TaskScene::Parts TaskScene::Find(Engine::Scene& scene) {
    Parts parts;
    // Matches by component type, not by object name, and the first one met is kept; a part with no
    // match stays null.
    for (Engine::GameObject* go : scene.AllObjects()) {
        if (!parts.generator)
            parts.generator = go->GetComponent<Olvan::Map::Task::TaskGenerator>();
        if (!parts.globalManager)
            parts.globalManager = go->GetComponent<Olvan::Map::Task::TaskGlobalManager>();
        if (!parts.fxSpawner)
            parts.fxSpawner = go->GetComponent<Olvan::Map::Task::TaskProgressFXSpawner>();
    }
    return parts;
}

}  // namespace Scenes
