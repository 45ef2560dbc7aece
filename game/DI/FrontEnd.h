#pragma once

namespace DI {
class Container;
}
namespace Engine {
class Scene;
}

namespace DI {

// Binds what the map scene's front end (Scenes::BuildFrontEnd) receives from the scene:
// CloudTransitionAnimation, CloudAnimatorController, RegionConfig
// (content/Configs/Region/RegionConfig.json) and the "CameraBoundaries" rectangle. The scene must
// also bind the EventManager (the window manager, the global map and the debug keys use it).
void InstallFrontEnd(DI::Container& container, Engine::Scene& scene);

}  // namespace DI
