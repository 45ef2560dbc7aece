#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/Loading/View/LoadingSceneView.h"

namespace Olvan::Core {
class PlayerStorage;
class SceneLoader;
}  // namespace Olvan::Core

namespace Olvan::Loading {

// Runs the loading screen: starts loading the map behind the spinner and, once it is ready,
// either asks a new player for consent first or goes straight on.
class LoadingSceneController : public Engine::Component {
  public:
    void SetView(LoadingSceneView* view) { _loadingSceneView = view; }

    void Inject(DI::Container& container) override;
    void Start() override;
    void OnDisable() override;

    void LoadScene();
    void OnSceneLoaded();
    void ToNextScene();
    // The consent page's play buttons.
    void OnPlayButtonCLick();

  private:
    Engine::Ref<LoadingSceneView> _loadingSceneView;
    Core::SceneTypes _nextScene = Core::SceneTypes::MAIN;
    Core::SceneLoader* _sceneLoader = nullptr;
    Core::PlayerStorage* _playerStorage = nullptr;
    int _sceneLoadedListener = 0;
};

}  // namespace Olvan::Loading
