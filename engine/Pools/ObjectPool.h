#pragma once

#include <utility>

#include "engine/Core/GameObject.h"
#include "engine/Pools/PoolBase.h"

namespace Engine {

// A pool of scene objects made from a template, handing out their component T. The initial
// items are made when the pool is set up; more are made whenever none is free, without limit.
//
//     class TipsControllerPool : public Engine::ObjectPool<TipsController> {};
//     c.BindPool<TipsControllerPool>(tipsTemplate, 2);
//     TipsController* tip = _controllerPool->Spawn(position, reward);
//     ...
//     _controllerPool->Despawn(tip);
//
// Spawn activates the item first and then calls its `OnSpawned(args...)` when it has one (so the
// hook may start routines); Despawn calls its `OnDespawned()` when it has one, then deactivates it.
template <class T>
class ObjectPool : public PoolBase {
  public:
    ObjectPool() = default;

    // Null only when no item can be made (an empty template or one without a T).
    template <class... Args>
    T* Spawn(Args&&... args) {
        auto* item = static_cast<T*>(TakeItem());
        if (!item)
            return nullptr;
        if constexpr (requires(T & t) { t.OnSpawned(std::forward<Args>(args)...); })
            item->OnSpawned(std::forward<Args>(args)...);
        return item;
    }

    // Returning an item that is not out of this pool (already returned, or someone else's) is
    // logged and ignored: keeping it twice would hand the same object to two users.
    void Despawn(T* item) {
        if (!CanReturn(item))
            return;
        if constexpr (requires(T & t) { t.OnDespawned(); })
            item->OnDespawned();
        PutBack(item);
    }

  protected:
    Component* FindItem(GameObject& root) const override { return root.GetComponentInChildren<T>(true); }
};

}  // namespace Engine
