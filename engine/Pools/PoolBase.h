#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Pools/Template.h"

namespace DI {
class Container;
}

namespace Engine {

class Component;
class GameObject;
class Runtime;
class Scene;
class Transform;

// The type-independent half of ObjectPool<T>: makes items from a template, hands out free ones,
// takes returned ones back. Items are scene objects and belong to their scene; the pool only
// keeps handles, so an item destroyed by someone else simply drops out of the pool.
class PoolBase {
  public:
    virtual ~PoolBase();
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    // Makes `initialSize` inactive items now, in `scene` (under `parent` when given), each
    // filled from `injector` (the scene's container when null) before it ever wakes.
    void Setup(Scene& scene, Template itemTemplate, int initialSize, Transform* parent = nullptr,
               DI::Container* injector = nullptr);
    // The same, in the container's scene, filled from the container.
    void Setup(DI::Container& container, Template itemTemplate, int initialSize, Transform* parent = nullptr);

    // Makes `count` more inactive items.
    void ExpandBy(int count);

    int NumTotal() const;     // live items, in use or free
    int NumActive() const;    // handed out and not yet returned
    int NumInactive() const;  // waiting in the pool
    // All three from one look at the items, for a caller that wants more than one.
    struct Counts {
        int total = 0;
        int active = 0;
        int inactive() const { return total - active; }
    };
    Counts Count() const;

    const Template& itemTemplate() const { return _template; }
    Transform* itemParent() const { return _parent.Get(); }

  protected:
    PoolBase() = default;

    // The pooled component on a freshly built item (null if the template lacks it).
    virtual Component* FindItem(GameObject& root) const = 0;

    // A free item (made if none is left), activated; null if none can be made.
    Component* TakeItem();
    // Checks that `item` is one of ours and currently handed out; logs an error otherwise.
    bool CanReturn(const Component* item) const;
    // Deactivates the item, puts it back under the pool's parent and keeps it for reuse.
    void PutBack(Component* item);

  private:
    struct Slot {
        Ref<Component> item;
        Ref<GameObject> root;  // the template's root; may sit above the item
        bool free = true;
        uint64_t returnedAt = 0;  // the most recently returned free item goes out first
    };
    Component* MakeItem();
    Slot* SlotOf(const Component* item);
    const Slot* SlotOf(const Component* item) const;
    static bool Live(const Slot& s) { return s.item && s.root; }
    // Drops the slots of items that went some other way and finds the others again.
    void Prune();
    bool SceneAlive() const;

    Scene* _scene = nullptr;
    Runtime* _runtime = nullptr;
    DI::Container* _injector = nullptr;
    Ref<Transform> _parent;
    Template _template;
    std::vector<Slot> _slots;  // creation order
    // What finds a slot without a look at all of them (a city's worth of coin bursts and
    // markers comes and goes through these pools): the place of each item; the returned free
    // slots, the latest returned on top; and where the never-used free ones may start.
    std::unordered_map<const Component*, size_t> _placeOf;
    std::vector<size_t> _returnedFree;
    size_t _freshFrom = 0;
    size_t _pruneAt = 16;  // the slots are pruned when they reach this, then twice what is left
    uint64_t _returns = 0;
};

}  // namespace Engine
