#pragma once

#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Scene;
}  // namespace Engine

namespace Scenes {

// The map scene's front end, for the map scene's builder to call:
//
//     BuildFrontEnd(scene, *cameraObject, {hudCanvasGroup});
//
// It puts the pinch, drag and debug-key camera components on the map camera, the
// "CameraBoundaries" rectangle at the scene root, a window canvas with the window manager and the
// global map of regions (the window shown at start), and a cloud canvas above everything with the
// cloud transition. The interface layers given fade out while the clouds cover the screen.
// Values come from content/Configs/Camera/CameraConfig.json, content/Layouts/GlobalMap.json,
// content/Configs/Region/GlobalMapLayout.json (the regions) and content/Templates/Clouds.json.
// DI::InstallFrontEnd binds what these components receive.
void BuildFrontEnd(Engine::Scene& scene, Engine::GameObject& mapCamera,
                   const std::vector<Engine::CanvasGroup*>& interfaceLayers = {});

constexpr const char* kCameraBoundariesName = "CameraBoundaries";
constexpr const char* kCloudsPath = "CloudCanvas/Clouds";

}  // namespace Scenes
