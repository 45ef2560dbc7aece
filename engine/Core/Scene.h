#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/GameObject.h"

namespace DI {
class Container;
}

namespace Engine {

class Runtime;

// One loaded scene: its root objects in order and the container that injects them.
class Scene {
  public:
    explicit Scene(Runtime& runtime, std::string name = "Scene", int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new object at the root, or under `parent` (which must belong to this scene).
    // Made while the game runs, it is injected and woken at once unless waking is held.
    template <class TTransform = Transform>
    GameObject* CreateGameObject(std::string objectName, Transform* parent = nullptr) {
        GameObject* go = NewObject(std::move(objectName), parent);
        go->AttachComponent(std::unique_ptr<Component>(new TTransform()));
        return go;
    }

    std::vector<GameObject*> GetRootGameObjects() const;
    // Finds an object by a path of names from the roots ("Canvas/BottomBar/Button").
    GameObject* Find(std::string_view path) const;
    // Every object of the scene in hierarchy order.
    std::vector<GameObject*> AllObjects() const;
    // The first object of that name, in hierarchy order, that is active in the hierarchy.
    GameObject* FindActive(std::string_view name) const;

    DI::Container* container() const { return _container; }
    void SetContainer(DI::Container* container) { _container = container; }

    Runtime& runtime() const { return _runtime; }
    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }

    // Destroys every object at once (used when the scene unloads).
    void Clear();

    // Like Runtime::HoldWake, for this scene only: a scene built over several frames in the
    // background stays asleep (no Awake, Start or Update) until it is activated, while the
    // scene on screen keeps running and making objects of its own.
    void HoldWake() { ++_wakeHolds; }
    void ReleaseWake();
    bool wakeHeld() const { return _wakeHolds > 0; }

  private:
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    GameObject* NewObject(std::string objectName, Transform* parent);

    Runtime& _runtime;
    std::string _name;
    int _buildIndex;
    DI::Container* _container = nullptr;
    bool _detached = false;  // the runtime went first
    int _wakeHolds = 0;
    ChildList _roots;
};

}  // namespace Engine
