#pragma once

namespace DI {
class Container;
}
namespace Engine {
class Scene;
}

namespace DI {

// The map scene: the layout from content/Scenes/Map.json and the game's parts placed in it,
// then the scene's services bound by its installers.
void BuildMapScene(Engine::Scene& scene);
void InstallMapScene(DI::Container& container, Engine::Scene& scene);

}  // namespace DI
