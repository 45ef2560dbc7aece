/*
 * Holds one background load at a time: LoadSceneAsync starts it with activation barred, Tick
 * announces it through SceneLoaded when it is ready, and SwitchScene lets it activate and drops
 * it.
 */
#include "game/Core/Scene/SceneLoader.h"

#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Resources/Resources.h"
#include "engine/Scenes/AsyncOperation.h"
#include "engine/Scenes/SceneManager.h"

namespace Olvan::Core {

void SceneLoader::Inject(DI::Container& container) {
    // A manager given to the constructor is kept.
    if (_scenes)
        return;
    Engine::Runtime* runtime = container.runtime() ? container.runtime() : Engine::Runtime::Current();
    if (runtime)
        _scenes = &runtime->Get<Engine::SceneManager>();
}

void SceneLoader::LoadSceneAsync(SceneTypes sceneId) {
    if (_preloadOperation)
        return;
    if (!_scenes) {
        Engine::Log::Error("SceneLoader: no scene manager to load scene " +
                           std::to_string(static_cast<int>(sceneId)));
        return;
    }
    auto operation = _scenes->LoadSceneAsync(static_cast<int>(sceneId));
    // An unknown scene was already reported by the scene manager; stay idle rather than wait for
    // a load that will never come.
    if (!operation)
        return;
    operation->SetAllowSceneActivation(false);
    _nextScene = sceneId;
    _isLoading = true;
    _preloadOperation = std::move(operation);
}

void SceneLoader::Tick() {
    _elapsedTime += Engine::Time::deltaTime();
    // The clock is not reset between loads, so one started 20 seconds into the run has no delay
    // left and waits only for its progress.
    if (!(_elapsedTime > _delayTime) || !_isLoading || !_preloadOperation)
        return;
    if (_preloadOperation->progress() < Engine::AsyncOperation::kReadyProgress)
        return;
    // Cleared before the signal: a handler that switches and starts another load sets the flag
    // again, and that must survive.
    _isLoading = false;
    SceneLoaded.Invoke();
}

void SceneLoader::SwitchScene(SceneTypes, bool clear) {
    if (!_preloadOperation)
        return;
    _preloadOperation->SetAllowSceneActivation(true);
    // Dropping the operation is what lets LoadSceneAsync accept the next scene.
    _preloadOperation.reset();
    if (clear)
        Engine::Resources::ClearCache();
}

}  // namespace Olvan::Core
