#pragma once

namespace Engine {
class Scene;
}

namespace Scenes {

// The map scene: the camera from content/Scenes/Map.json, the city with its road network, and
// every part of the game placed in it (core services, map game, vehicles, orders, front end).
// DI::InstallMapScene binds its services afterwards.
void BuildMapScene(Engine::Scene& scene);

constexpr const char* kCityName = "City";

}  // namespace Scenes
