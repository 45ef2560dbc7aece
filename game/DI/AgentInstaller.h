#pragma once

#include "game/Scenes/AgentScene.h"

namespace Engine {
class Scene;
}

namespace DI {

class Container;

// Binds the vehicles' share of the map scene (built by Scenes::AgentScene):
//     AgentInstaller::Install(container, scene);   // with the scene's other installers
// Install binds AgentFactory, AgentContainerFXFactory and PathLineFactory, hands out the two
// managers as given instances, and binds the shipped PlayerConfig and a fresh PlayerSharedState
// unless something bound them already. The managers need WPManager, TaskStorage and
// EventManager from the scene's other installers.
class AgentInstaller {
  public:
    using Parts = Scenes::AgentScene::Parts;
    using Templates = Scenes::AgentScene::Templates;

    static void Install(Container& container, const Parts& parts, const Templates& templates);
    static void Install(Container& container, Engine::Scene& scene) {
        Install(container, Scenes::AgentScene::Find(scene), Scenes::AgentScene::ContentTemplates());
    }
    // PlayerConfig (the shipped one) and a fresh PlayerSharedState, each unless already bound.
    static void BindPlayerState(Container& container);
};

}  // namespace DI
