/*
 * Keeps one slot per built item and three shortcuts into that list: a map from item to index, a
 * stack of returned free slots and a cursor over the never-used ones. Taking an item tries the
 * stack, then the cursor, then builds a new one; putting it back pushes its index on the stack.
 * Indexes stay good because slots are only appended, except in Prune, which compacts the list and
 * rebuilds the shortcuts. Setup has to run before items can be made.
 */
#include "engine/Pools/PoolBase.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"

namespace Engine {

PoolBase::~PoolBase() = default;

void PoolBase::Setup(Scene& scene, Template itemTemplate, int initialSize, Transform* parent,
                     DI::Container* injector) {
    _scene = parent ? parent->gameObject()->scene() : &scene;
    _runtime = &_scene->runtime();
    _injector = injector;
    _parent = parent;
    _template = std::move(itemTemplate);
    ExpandBy(initialSize);
}

void PoolBase::Setup(DI::Container& container, Template itemTemplate, int initialSize, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : container.scene();
    if (!scene) {
        Log::Error("Pool of '" + itemTemplate.name() + "' has no scene to put its items in");
        // Kept even so, because later error lines take the pool's name from it.
        _template = std::move(itemTemplate);
        return;
    }
    Setup(*scene, std::move(itemTemplate), initialSize, parent, &container);
}

bool PoolBase::SceneAlive() const {
    // The scene is not an object with a handle; a pool that outlived it must not touch it.
    if (!_scene || !_runtime || Runtime::Current() != _runtime)
        return false;
    // _runtime is followed only after it matched the current runtime, and _scene is merely looked
    // up by address, so a stale pointer is not followed.
    const auto& scenes = _runtime->scenes();
    return std::find(scenes.begin(), scenes.end(), _scene) != scenes.end();
}

void PoolBase::ExpandBy(int count) {
    // Stops at the first failure, so an empty template logs one error instead of `count` of them.
    // A zero or negative count makes nothing.
    for (int i = 0; i < count; ++i)
        if (!MakeItem())
            break;
}

Component* PoolBase::MakeItem() {
    if (!SceneAlive()) {
        Log::Error("Pool of '" + _template.name() + "' has no scene to put its items in");
        return nullptr;
    }
    // Items wait inactive, so they wake (Awake, OnEnable) only when first handed out.
    Template::Options options;
    options.injector = _injector;
    options.active = false;
    GameObject* root = _template.Instantiate(*_scene, _parent.Get(), options);
    if (!root)
        return nullptr;
    Component* item = FindItem(*root);
    if (!item) {
        Log::Error("Pool: template '" + _template.name() + "' lacks the pooled component");
        Object::DestroyImmediate(root);
        return nullptr;
    }
    // A new item may get the address of a destroyed one whose entry is still in the map; the new
    // index has to win, which a plain emplace would not do.
    _placeOf.insert_or_assign(item, _slots.size());
    _slots.push_back(Slot{Ref<Component>(item), Ref<GameObject>(root), true, 0});
    return item;
}

void PoolBase::Prune() {
    std::erase_if(_slots, [](const Slot& s) { return !Live(s); });
    // The next sweep waits until the list has doubled: 40 survivors put it at 80 slots, 5
    // survivors at the minimum of 16.
    _pruneAt = std::max<size_t>(16, 2 * _slots.size());
    _placeOf.clear();
    _returnedFree.clear();
    for (size_t i = 0; i < _slots.size(); ++i) {
        _placeOf.emplace(_slots[i].item.Get(), i);
        if (_slots[i].free && _slots[i].returnedAt > 0)
            _returnedFree.push_back(i);
    }
    // Erasing kept creation order, but TakeItem pops from the back, so the latest return has to
    // come last.
    std::sort(_returnedFree.begin(), _returnedFree.end(),
              [this](size_t a, size_t b) { return _slots[a].returnedAt < _slots[b].returnedAt; });
    _freshFrom = 0;
}

PoolBase::Slot* PoolBase::SlotOf(const Component* item) {
    if (!item)
        return nullptr;
    // The keys are bare addresses that can outlive their objects, so the slot's own handle must
    // still name this item.
    auto it = _placeOf.find(item);
    // An item whose root went some other way has left the pool, as if pruned already.
    if (it == _placeOf.end() || it->second >= _slots.size() || _slots[it->second].item.Get() != item ||
        !Live(_slots[it->second]))
        return nullptr;
    return &_slots[it->second];
}

const PoolBase::Slot* PoolBase::SlotOf(const Component* item) const {
    return const_cast<PoolBase*>(this)->SlotOf(item);
}

Component* PoolBase::TakeItem() {
    if (_slots.size() >= _pruneAt)
        Prune();
    // The most recently returned free item; else the first never used, in creation order.
    Slot* pick = nullptr;
    while (!pick && !_returnedFree.empty()) {
        // An item may have been destroyed while it waited here, so the index is popped first and
        // the slot checked after.
        Slot& s = _slots[_returnedFree.back()];
        _returnedFree.pop_back();
        if (s.free && Live(s))
            pick = &s;
    }
    // The step also runs after a hit, so the next search starts past the slot just picked. Slots
    // that were ever returned are left to the stack.
    for (; !pick && _freshFrom < _slots.size(); ++_freshFrom) {
        Slot& s = _slots[_freshFrom];
        if (s.free && s.returnedAt == 0 && Live(s))
            pick = &s;
    }
    if (!pick) {
        if (!MakeItem())
            return nullptr;
        pick = &_slots.back();
    }
    // Marked as taken before activation, so an Awake that spawns from this pool is not handed the
    // same item. The handles are read out first too: such a nested call may grow or prune the
    // slots and leave `pick` dangling.
    pick->free = false;
    Ref<Component> item = pick->item;
    GameObject* root = pick->root.Get();
    root->SetActive(true);
    return item.Get();  // its Awake may have destroyed it
}

bool PoolBase::CanReturn(const Component* item) const {
    const Slot* slot = SlotOf(item);
    if (!slot) {
        Log::Error("Pool of '" + _template.name() + "': an object that did not come from it was returned");
        return false;
    }
    if (slot->free) {
        Log::Error("Pool of '" + _template.name() + "': an item was returned twice");
        return false;
    }
    return true;
}

void PoolBase::PutBack(Component* item) {
    Slot* slot = SlotOf(item);
    // Checked again after CanReturn, because an OnDespawned hook runs in between and may itself
    // have returned or destroyed the item.
    if (!slot || slot->free)
        return;
    slot->free = true;
    // Counts from 1, so 0 keeps meaning never returned.
    slot->returnedAt = ++_returns;
    _returnedFree.push_back(static_cast<size_t>(slot - _slots.data()));
    GameObject* root = slot->root.Get();
    if (!root)
        return;
    root->SetActive(false);
    // Back where the pool keeps it, so it does not go down with whatever it was placed under.
    Transform* home = _parent.Get();
    if (root->transform()->parent() != home)
        root->transform()->SetParent(home, false);
}

PoolBase::Counts PoolBase::Count() const {
    Counts c;
    // Dead slots stay in the list until the next Prune and are skipped here. With 5 slots, one
    // destroyed and one of the others handed out, total is 4, active 1 and inactive 3.
    for (const Slot& s : _slots)
        if (s.item && s.root) {
            ++c.total;
            c.active += s.free ? 0 : 1;
        }
    return c;
}

int PoolBase::NumTotal() const {
    return Count().total;
}

int PoolBase::NumActive() const {
    return Count().active;
}

int PoolBase::NumInactive() const {
    return Count().inactive();
}

}  // namespace Engine
