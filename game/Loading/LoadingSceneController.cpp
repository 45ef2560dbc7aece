/*
 * Runs the loading screen from its first frame to the scene switch. Start subscribes to the scene
 * loader and begins the load; the loaded event then reads the stored firstLogin key to choose the
 * way out. Without a positive value the content page appears and the play button leads on,
 * otherwise the scene switches once the spinner has gone.
 */
#include "game/Loading/LoadingSceneController.h"

#include <cstdint>

#include "engine/DI/Container.h"
#include "game/Core/PlayerStorage.h"
#include "game/Core/Scene/SceneLoader.h"
#include "game/Loading/View/LoadingSceneView.h"

namespace Olvan::Loading {

void LoadingSceneController::Inject(DI::Container& container) {
    _sceneLoader = &container.Resolve<Core::SceneLoader>();
    _playerStorage = &container.Resolve<Core::PlayerStorage>();
}

void LoadingSceneController::Start() {
    // Subscribe before loading, so a load that completes inside the call is still heard.
    if (_sceneLoader)
        _sceneLoadedListener = _sceneLoader->SceneLoaded.AddListener([this] { OnSceneLoaded(); });
    LoadScene();
}

void LoadingSceneController::OnDisable() {
    // The scene loader outlives this scene.
    if (_sceneLoader && _sceneLoadedListener) {
        _sceneLoader->SceneLoaded.RemoveListener(_sceneLoadedListener);
        // Zero means not subscribed, so a repeated disable removes nothing.
        _sceneLoadedListener = 0;
    }
}

void LoadingSceneController::LoadScene() {
    if (LoadingSceneView* view = _loadingSceneView.Get())
        view->AddSpinner(false);
    if (_sceneLoader)
        _sceneLoader->LoadSceneAsync(_nextScene);
}

void LoadingSceneController::OnSceneLoaded() {
    // No storage counts as 0 and shows the page; the play button stores 1, so the next start skips
    // it.
    const int32_t firstLogin =
        _playerStorage ? _playerStorage->GetKey<int32_t>(_playerStorage->firstLogin) : 0;
    // The callbacks can run after the spinner's exit animation, so they hold Refs and look the
    // objects up again then.
    Engine::Ref<LoadingSceneController> self(this);
    Engine::Ref<LoadingSceneView> viewRef = _loadingSceneView;
    LoadingSceneView* view = viewRef.Get();
    if (firstLogin <= 0) {
        auto showPage = [viewRef] {
            if (LoadingSceneView* v = viewRef.Get())
                v->AddContent();
        };
        if (view)
            view->RemoveSpinner(showPage);
        return;
    }
    auto leave = [self] {
        if (LoadingSceneController* c = self.Get())
            c->ToNextScene();
    };
    if (view)
        view->RemoveSpinner(leave);
    else
        leave();
}

void LoadingSceneController::ToNextScene() {
    if (_sceneLoader)
        _sceneLoader->SwitchScene(_nextScene, false);
}

void LoadingSceneController::OnPlayButtonCLick() {
    if (_playerStorage)
        _playerStorage->SetKey<int32_t>(_playerStorage->firstLogin, 1);
    if (_sceneLoader)
        _sceneLoader->SwitchScene(_nextScene, false);
}

}  // namespace Olvan::Loading
