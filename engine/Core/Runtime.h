#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Ref.h"

namespace DI {
class Container;
}

namespace Engine {

class Component;
class GameObject;
class Scene;

// A subsystem of the runtime (routines, tweens, input, ...). Made on first use with the
// runtime, destroyed with it after every scene.
class RuntimeSystem {
  public:
    virtual ~RuntimeSystem() = default;
};

// Everything one run of the engine owns: the frame loop, the component registry, the
// deferred destroys, the loaded scenes and the subsystems. Tests make one per test.
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this program run (the last one made that is still alive).
    static Runtime* Current();

    FrameLoop& loop() { return _loop; }

    // A subsystem by type, made on first request with `T(Runtime&)`.
    template <class T>
    T& Get() {
        // Asked for many times a frame (input, taps, routines): the last answer for each type
        // is kept with the serial of the runtime that gave it, so no other runtime reuses it.
        SystemCache<T>& cache = CacheOf<T>();
        if (cache.serial == _serial)
            return *cache.system;
        T* system = nullptr;
        auto it = _systems.find(std::type_index(typeid(T)));
        if (it != _systems.end()) {
            system = static_cast<T*>(it->second.get());
        } else {
            auto owned = std::make_unique<T>(*this);
            system = owned.get();
            _systemOrder.push_back(std::type_index(typeid(T)));
            _systems.emplace(std::type_index(typeid(T)), std::move(owned));
        }
        if (!_tearingDown)
            cache = {_serial, system};
        return *system;
    }
    template <class T>
    T* Find() {
        // Asked for as often as Get (the screen size is read this way many times a frame); a
        // system once found is kept the same way. One not made yet is looked up again.
        SystemCache<T>& cache = CacheOf<T>();
        if (cache.serial == _serial)
            return cache.system;
        auto it = _systems.find(std::type_index(typeid(T)));
        if (it == _systems.end())
            return nullptr;
        T* system = static_cast<T*>(it->second.get());
        if (!_tearingDown)
            cache = {_serial, system};
        return system;
    }

    // While held, new components are registered but neither injected nor woken; releasing
    // the last hold injects every component made meanwhile (before any Awake), then wakes
    // them in creation order. Scene loading and template building use this.
    void HoldWake();
    void ReleaseWake();
    bool wakeHeld() const { return _wakeHolds > 0; }

    // Fills a component from `container` now, ahead of its wake, unless it was filled already;
    // factories use it so that their products get the factory's container.
    static void InjectEarly(Component& c, DI::Container& container);

    const std::vector<Scene*>& scenes() const { return _scenes; }

    // Whether anybody looks at this run's frames: true unless a headless tool says otherwise.
    // Work that only keeps the picture current (a button's tint catching up with the canvas
    // groups above it) is skipped while nobody looks, and catches up once somebody does.
    bool presenting() const { return _presenting; }
    void SetPresenting(bool value) { _presenting = value; }

    // Frame steps used by FrameLoop.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys(float scaledDt);

    // A component whose Update has nothing to do until something tells it otherwise is passed
    // over without a visit while asleep; it still counts as updating for everything else
    // (order, enabling, starting). See Component::SetUpdateAsleep.
    void SetUpdateAsleep(const Component* c, bool asleep);

    void QueueDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);

    // Registered components that have not gone yet (the registry less its holes).
    size_t liveComponentCount() const { return _registry.size() - _registryHoles; }

  private:
    template <class T>
    struct SystemCache {
        uint64_t serial = 0;
        T* system = nullptr;
    };
    template <class T>
    static SystemCache<T>& CacheOf() {
        static SystemCache<T> cache;
        return cache;
    }
    static uint64_t NextSerial();

    friend class Scene;
    friend class GameObject;
    friend class Component;
    void Register(Component* c);
    void Unregister(Component* c);
    // What the components and objects tell the runtime: a component switched on or off, an
    // object that became active or inactive in the hierarchy. Either may ready a component to
    // start.
    void ComponentEnabledChanged() { ++_startableChanges; }
    void ActivationChanged() { ++_startableChanges; }
    void AddScene(Scene* s);
    void RemoveScene(Scene* s);
    void Wake(Component* c);
    void WakeHeld();
    bool IsHeld(const Component* c) const;
    void Compact();

    // Grows whenever a component may have become ready to start: woken, enabled, or its
    // object activated. A frame in which it has not moved since the last pass over the
    // components waiting to start has nothing to start (whatever waits is asleep, disabled or
    // inactive), so the pass is skipped; most waiting components sit in pools for a long time.
    uint64_t _startableChanges = 0;
    uint64_t _startsCheckedAt = ~uint64_t{0};

    uint64_t _serial = NextSerial();  // unique in the process; never 0
    bool _tearingDown = false;
    FrameLoop _loop;
    std::vector<Component*> _registry;  // creation order; null where destroyed
    // The same order, only the components each phase still has to visit: not yet started;
    // with an Update; with a LateUpdate. Most components have neither, so a frame walks far
    // fewer of them than the registry holds.
    std::vector<Component*> _toStart;
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    // Beside the Update list, one flag per entry: asleep (see SetUpdateAsleep).
    std::vector<uint8_t> _updatersAsleep;
    size_t _registryHoles = 0;  // nulls in the registry, and in the three lists below it
    size_t _phaseHoles = 0;
    int _wakeHolds = 0;
    bool _presenting = true;
    std::vector<Ref<Component>> _heldComponents;
    struct PendingDestroy {
        Ref<Object> target;
        float remaining;
    };
    std::vector<PendingDestroy> _pendingDestroys;
    std::vector<PendingDestroy> _destroyScratch;
    std::vector<Scene*> _scenes;
    std::unordered_map<std::type_index, std::unique_ptr<RuntimeSystem>> _systems;
    std::vector<std::type_index> _systemOrder;
    Runtime* _previous = nullptr;
};

}  // namespace Engine
