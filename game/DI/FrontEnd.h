#pragma once

#include <vector>

namespace DI {
class Container;
}
namespace Engine {
class CanvasGroup;
class GameObject;
class Scene;
}  // namespace Engine

namespace DI {

// The map scene's front end, for the map scene's builder and installer to call:
//
//     BuildFrontEnd(scene, *cameraObject, {hudCanvasGroup});   // in the builder
//     InstallFrontEnd(container, scene);                       // in the installer
//
// BuildFrontEnd puts the pinch, drag and debug-key camera components on the map camera, the
// "CameraBoundaries" rectangle at the scene root, a window canvas with the window manager and the
// global map of regions (the window shown at start), and a cloud canvas above everything with the
// cloud transition. The interface layers given fade out while the clouds cover the screen.
// Values come from content/Configs/Camera/CameraConfig.json,
// content/Configs/Region/GlobalMapLayout.json and content/Templates/Clouds.json.
//
// InstallFrontEnd binds what those components receive from the scene: CloudTransitionAnimation,
// CloudAnimatorController, RegionConfig (content/Configs/Region/RegionConfig.json) and the
// "CameraBoundaries" rectangle. The scene must also bind the EventManager (the window manager,
// the global map and the debug keys use it).
void BuildFrontEnd(Engine::Scene& scene, Engine::GameObject& mapCamera,
                   const std::vector<Engine::CanvasGroup*>& interfaceLayers = {});
void InstallFrontEnd(DI::Container& container, Engine::Scene& scene);

}  // namespace DI
