#pragma once

#include <memory>

#include "engine/DI/ITickable.h"
#include "engine/UI/Signal.h"
#include "game/Core/Scene/SceneTypes.h"

namespace DI {
class Container;
}
namespace Engine {
class AsyncOperation;
class SceneManager;
}  // namespace Engine

namespace Olvan::Core {

// Loads the next scene behind the one on screen and tells when it is ready; the switch happens
// only when asked. Lives for the whole run and keeps counting time from the start of the run, so
// the very first announcement never comes before the loading screen has had its few seconds.
class SceneLoader : public DI::ITickable {
  public:
    static constexpr float kDefaultDelayTime = 5.0f;

    // The scene manager comes from the container's runtime.
    SceneLoader() = default;
    explicit SceneLoader(Engine::SceneManager& scenes) : _scenes(&scenes) {}

    void Inject(DI::Container& container);

    // Starts a background load with activation held back; ignored while a load is held.
    void LoadSceneAsync(SceneTypes sceneId);
    // Once per frame: adds the frame's scaled time and announces a ready load.
    void Tick() override;
    // Lets the held load take over the screen; nothing without one. The scene switched to is
    // always the one loaded.
    void SwitchScene(SceneTypes nextScene, bool clear);

    // Runs once per ready load.
    Engine::Signal<> SceneLoaded;

    bool isLoading() const { return _isLoading; }
    bool holdsLoad() const { return _preloadOperation != nullptr; }
    SceneTypes nextScene() const { return _nextScene; }
    float elapsedTime() const { return _elapsedTime; }
    float delayTime() const { return _delayTime; }

  private:
    Engine::SceneManager* _scenes = nullptr;
    std::shared_ptr<Engine::AsyncOperation> _preloadOperation;
    SceneTypes _nextScene = SceneTypes::LOADING;
    bool _isLoading = false;
    float _elapsedTime = 0.0f;
    float _delayTime = kDefaultDelayTime;
};

}  // namespace Olvan::Core
