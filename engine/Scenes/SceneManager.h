#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Core/Runtime.h"
#include "engine/Scenes/AsyncOperation.h"

namespace DI {
class Container;
}

namespace Engine {

class Scene;

// Loads the game's scenes by build index and switches between them. One per runtime:
// `runtime.Get<SceneManager>()`.
//
// A scene is registered with a builder that lays out its objects and, optionally, an installer
// that binds its services. Loading makes the scene and its container (a child of the
// project-wide container), runs the builder with layout ids on and waking held, then the
// installer; on activation, at the end of a frame, the old scene's objects are destroyed and its
// container discarded, then the new container starts and the new scene's components are filled
// and woken. The project-wide container and the "DontDestroyOnLoad" scene outlive every switch.
class SceneManager : public RuntimeSystem {
  public:
    using Builder = std::function<void(Scene&)>;
    // Runs after the builder, so it can bind the scene's own objects as well as new services.
    using Installer = std::function<void(DI::Container&, Scene&)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager() override;

    void RegisterScene(int buildIndex, std::string name, Builder builder, Installer installer = {});
    bool HasScene(int buildIndex) const;

    // Builds and switches to the scene at the end of the current frame. An unknown index is
    // logged and ignored. A background load still in progress is given up.
    void LoadScene(int buildIndex);
    // Starts building the scene in the background: it is built over the next frames while the
    // current scene keeps running. Null, with an error line, for an unknown index. Loads
    // requested while one is in progress wait their turn.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // The scene on screen; null before the first load.
    Scene* activeScene() const { return _active.get(); }
    // Scenes loaded or loading (the "DontDestroyOnLoad" scene not counted).
    int sceneCount() const;
    int sceneCountInBuildSettings() const { return static_cast<int>(_registered.size()); }

    DI::Container& projectContainer() { return *_project; }
    // Outlives scene switches; its container is the project-wide one.
    Scene& dontDestroyOnLoadScene() { return *_persistent; }

    // The container of the active scene; null before the first load.
    DI::Container* activeContainer() const { return _activeContainer.get(); }

  private:
    struct Entry {
        std::string name;
        Builder builder;
        Installer installer;
    };
    struct Pending {
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> scene;
        std::unique_ptr<DI::Container> container;
        int stage = 0;  // frames of building done
        bool immediate = false;
        bool cancelled = false;
    };

    void OnEndOfFrame();
    bool Build(Pending& pending);
    void Activate(Pending& pending);
    void Abandon(Pending& pending);

    Runtime& _runtime;
    std::map<int, Entry> _registered;
    // Declared before the scenes: discarded after every scene object is gone.
    std::unique_ptr<DI::Container> _project;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<DI::Container> _activeContainer;
    std::unique_ptr<Scene> _active;
    std::deque<Pending> _pending;
    int _hook = 0;
};

}  // namespace Engine
