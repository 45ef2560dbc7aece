#pragma once

namespace Engine {
class Scene;
}

namespace Scenes {

// The loading scene: its interface from content/Layouts/Loading.json (the logo, the spinner's
// place, the consent page), the consent page's link, fade and starting tick from
// content/Scenes/Loading.json, and the loading controller. It binds nothing of its own: its
// components take the project-wide services.
void BuildLoadingScene(Engine::Scene& scene);

}  // namespace Scenes
