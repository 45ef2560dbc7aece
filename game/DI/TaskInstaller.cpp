#include "game/DI/TaskInstaller.h"

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Resources/ContentProblems.h"
#include "game/Configs/ProgressActionFX/ProgressActionList.h"
#include "game/Configs/ProgressActionFX/ProgressMessageDictionary.h"
#include "game/Configs/Task/TaskListConfig.h"
#include "game/DI/ContentJson.h"
#include "game/DI/TaskTemplates.h"
#include "game/DI/TemplateValues.h"
#include "game/Map/Storages/TaskActionFactory.h"
#include "game/Map/Storages/TaskFactory.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/TaskFXs/TaskProgressFXPool.h"
#include "game/Map/TaskFXs/TaskProgressFXSpawner.h"
#include "game/Map/Tasks/TaskGenerator.h"
#include "game/Map/Tasks/TaskGlobalManager.h"
#include "game/Map/Tasks/View/TaskControllerFactory.h"

namespace DI {

namespace {
constexpr float kMaxGenerationWait = 600.0f;
}  // namespace

TaskInstaller::Parts TaskInstaller::Build(Engine::Scene& scene, Engine::Transform* parent) {
    using namespace Olvan::Map;
    using namespace Olvan::Map::Task;
    nlohmann::json doc = LoadContentJson(kGeneratorFile).value_or(nlohmann::json::object());
    if (!doc.is_object()) {
        // Read as it is, every value would silently fall back to its default.
        Engine::ContentProblems problems(kGeneratorFile);
        problems.Error("top level", "must be an object");
        problems.Log();
        doc = nlohmann::json::object();
    }
    const TemplateValues v(doc, kGeneratorFile);
    Parts parts;
    Engine::GameObject* generator = scene.CreateGameObject("TaskGenerator", parent);
    parts.generator = generator->AddComponent<TaskGenerator>();
    Engine::Vector2 range = v.Vec2("taskGenerationRange", parts.generator->_taskGenerationRange);
    // Orders that come less than once in ten minutes, or never at all, leave nothing to play.
    if (!(range.x >= 0.0f) || range.x > range.y || range.y > kMaxGenerationWait) {
        v.Report("taskGenerationRange",
                 "must be [shortest, longest] seconds with 0 <= shortest <= longest <= 600");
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

TaskInstaller::Parts TaskInstaller::Find(Engine::Scene& scene) {
    using namespace Olvan::Map;
    using namespace Olvan::Map::Task;
    Parts parts;
    for (Engine::GameObject* go : scene.AllObjects()) {
        if (!parts.generator)
            parts.generator = go->GetComponent<TaskGenerator>();
        if (!parts.globalManager)
            parts.globalManager = go->GetComponent<TaskGlobalManager>();
        if (!parts.fxSpawner)
            parts.fxSpawner = go->GetComponent<TaskProgressFXSpawner>();
    }
    return parts;
}

void TaskInstaller::Install(Container& container, const Parts& parts) {
    using namespace Olvan::Map;
    using namespace Olvan::Map::Task;
    // The container owns the loaded content, so it lives exactly as long as the scene.
    container.Bind<Configs::TaskListConfig>().AsSingle();
    container.Bind<Configs::ProgressMessageDictionary>().AsSingle();
    container.Bind<Configs::ProgressActionList>().AsSingle();
    if (auto list = Configs::TaskListConfig::Load(); list.config)
        container.Resolve<Configs::TaskListConfig>() = std::move(*list.config);
    if (auto messages = Configs::ProgressMessageDictionary::Load(); messages.config)
        container.Resolve<Configs::ProgressMessageDictionary>() = std::move(*messages.config);
    auto& reactions = container.Resolve<Configs::ProgressActionList>();
    if (auto loaded = Configs::ProgressActionList::Load(); loaded.config)
        reactions = std::move(*loaded.config);

    if (!container.HasBinding<TaskStorage>())
        container.Bind<TaskStorage>().AsSingle();
    container.BindFactory<TaskActionFactory>();
    container.BindFactory<TaskFactory>();
    container.BindFactory<TaskControllerFactory>(TaskTemplates::TaskMarker(&reactions));
    container.BindPool<TaskProgressFXPool>(TaskTemplates::TaskProgressFX(), kTaskProgressFXPoolSize);
    if (parts.generator)
        container.Bind<TaskGenerator>().FromInstance(parts.generator);
    else
        Engine::Log::Error("TaskInstaller: the scene has no TaskGenerator");
    if (parts.globalManager)
        container.Bind<TaskGlobalManager>().FromInstance(parts.globalManager);
    else
        Engine::Log::Error("TaskInstaller: the scene has no TaskGlobalManager");
    if (parts.fxSpawner)
        container.Bind<TaskProgressFXSpawner>().FromInstance(parts.fxSpawner);
    else
        Engine::Log::Error("TaskInstaller: the scene has no TaskProgressFXSpawner");
}

}  // namespace DI
