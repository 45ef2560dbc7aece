#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

namespace detail {
// Shared by an object and every handle to it; flips to false when the object is gone.
struct Liveness {
    bool alive = true;
};
}  // namespace detail

// Base of every scene object and component: a name, a signed 32-bit instance id and a
// destroyed flag. Ids are unique among live objects; objects built as part of a scene's
// layout get positive ids, objects made while the game runs get negative ones.
class Object {
  public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    int32_t GetInstanceID() const { return _instanceId; }
    // True from the moment destruction is requested.
    bool IsDestroyed() const { return _destroyRequested; }

    // Destroys at the end of the current frame (or after `delay` seconds of game time).
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys at once: OnDisable, then OnDestroy, then the object is freed.
    static void DestroyImmediate(Object* obj);

    const std::shared_ptr<detail::Liveness>& liveness() const { return _life; }

    // While set, new objects receive positive ids (the scene layout being built).
    static void SetBuildingLayout(bool building);
    static bool BuildingLayout();

  protected:
    Object();

  private:
    friend class Runtime;
    friend class GameObject;
    int32_t _instanceId;
    bool _destroyRequested = false;
    std::shared_ptr<detail::Liveness> _life;
};

}  // namespace Engine
