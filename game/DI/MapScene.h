#pragma once

namespace DI {
class Container;
}
namespace Engine {
class Scene;
}

namespace DI {

// The map scene's services, bound by its installers once Scenes::BuildMapScene has built it.
void InstallMapScene(DI::Container& container, Engine::Scene& scene);

}  // namespace DI
