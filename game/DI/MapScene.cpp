/*
 * Composes the map scene's container: binds a WPManager found in the scene, then runs the core,
 * map game, agent, task and front-end installers in turn.
 */
#include "game/DI/MapScene.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "game/DI/AgentInstaller.h"
#include "game/DI/CoreMapScene.h"
#include "game/DI/FrontEnd.h"
#include "game/DI/MapGameInstaller.h"
#include "game/DI/TaskInstaller.h"
#include "game/Map/Graphs/WPManager.h"
#include "game/Scenes/MapScene.h"

namespace DI {

void InstallMapScene(DI::Container& container, Engine::Scene& scene) {
    // Components the designers placed in the scene are handed out as they are.
    if (auto* wp = scene.Find(std::string(Scenes::kCityName) + "/WPManager"))
        if (auto* manager = wp->GetComponent<Olvan::Map::WPManager>())
            container.Bind<Olvan::Map::WPManager>().FromInstance(manager);
    // The order matters to TaskInstaller, which relies on WPManager, PlayerConfig and
    // PlayerSharedState being bound before it; MapGameInstaller binds the last two if nothing has.
    CoreMapScene::Install(container, scene, MapGameInstaller::PopupContents());
    MapGameInstaller::Install(container, scene);
    AgentInstaller::Install(container, scene);
    TaskInstaller::Install(container, Scenes::TaskScene::Find(scene));
    InstallFrontEnd(container, scene);
}

}  // namespace DI
