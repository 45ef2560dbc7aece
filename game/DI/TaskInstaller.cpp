/*
 * Fills the container with what the map's orders need: loaded configs, storage, factories, the
 * reaction pool and three components found in the scene. Configs come first, because the marker
 * factory's template is given the address of the reaction list. A config that fails to load stays
 * as the container made it, and a missing scene component is logged and left unbound while the
 * rest goes on.
 */
#include "game/DI/TaskInstaller.h"

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Configs/ProgressActionFX/ProgressActionList.h"
#include "game/Configs/ProgressActionFX/ProgressMessageDictionary.h"
#include "game/Configs/Task/TaskListConfig.h"
#include "game/Map/Storages/TaskActionFactory.h"
#include "game/Map/Storages/TaskFactory.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/TaskFXs/TaskProgressFXPool.h"
#include "game/Map/TaskFXs/TaskProgressFXSpawner.h"
#include "game/Map/Tasks/TaskGenerator.h"
#include "game/Map/Tasks/TaskGlobalManager.h"
#include "game/Map/Tasks/View/TaskControllerFactory.h"
#include "game/Scenes/TaskTemplates.h"

namespace DI {

void TaskInstaller::Install(Container& container, const Parts& parts) {
    using namespace Olvan::Map;
    using namespace Olvan::Map::Task;
    // The container owns the loaded content, so it lives exactly as long as the scene.
    container.Bind<Configs::TaskListConfig>().AsSingle();
    container.Bind<Configs::ProgressMessageDictionary>().AsSingle();
    container.Bind<Configs::ProgressActionList>().AsSingle();
    // Moves the loaded list into the container's single instance; when Load yields no config, that
    // instance keeps its default contents.
    if (auto list = Configs::TaskListConfig::Load(); list.config)
        container.Resolve<Configs::TaskListConfig>() = std::move(*list.config);
    if (auto messages = Configs::ProgressMessageDictionary::Load(); messages.config)
        container.Resolve<Configs::ProgressMessageDictionary>() = std::move(*messages.config);
    // The reference is taken outside the if because the marker template below needs it even when
    // loading fails. Move assignment changes the object's contents, not its address.
    auto& reactions = container.Resolve<Configs::ProgressActionList>();
    if (auto loaded = Configs::ProgressActionList::Load(); loaded.config)
        reactions = std::move(*loaded.config);

    if (!container.HasBinding<TaskStorage>())
        container.Bind<TaskStorage>().AsSingle();
    container.BindFactory<TaskActionFactory>();
    container.BindFactory<TaskFactory>();
    // The marker's builder keeps only this pointer, so the list has to outlive the markers made
    // from it.
    container.BindFactory<TaskControllerFactory>(Scenes::TaskTemplates::TaskMarker(&reactions));
    container.BindPool<TaskProgressFXPool>(Scenes::TaskTemplates::TaskProgressFX(), kTaskProgressFXPoolSize);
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
