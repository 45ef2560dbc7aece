#pragma once

namespace Engine {
class Scene;
}

namespace DI {

// The loading scene: the layout and texts from content/Scenes/Loading.json, the spinner's place,
// the consent page and the loading controller. It binds nothing of its own: its components take
// the project-wide services.
void BuildLoadingScene(Engine::Scene& scene);

}  // namespace DI
