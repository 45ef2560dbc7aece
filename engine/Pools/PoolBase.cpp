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
        _template = std::move(itemTemplate);
        return;
    }
    Setup(*scene, std::move(itemTemplate), initialSize, parent, &container);
}

bool PoolBase::SceneAlive() const {
    // The scene is not an object with a handle; a pool that outlived it must not touch it.
    if (!_scene || !_runtime || Runtime::Current() != _runtime)
        return false;
    const auto& scenes = _runtime->scenes();
    return std::find(scenes.begin(), scenes.end(), _scene) != scenes.end();
}

void PoolBase::ExpandBy(int count) {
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
    _slots.push_back(Slot{Ref<Component>(item), Ref<GameObject>(root), true, 0});
    return item;
}

void PoolBase::Prune() {
    std::erase_if(_slots, [](const Slot& s) { return !s.item || !s.root; });
}

PoolBase::Slot* PoolBase::SlotOf(const Component* item) {
    for (Slot& s : _slots)
        if (item && s.item.Get() == item)
            return &s;
    return nullptr;
}

const PoolBase::Slot* PoolBase::SlotOf(const Component* item) const {
    return const_cast<PoolBase*>(this)->SlotOf(item);
}

Component* PoolBase::TakeItem() {
    Prune();
    Slot* pick = nullptr;
    for (Slot& s : _slots)
        if (s.free && (!pick || s.returnedAt > pick->returnedAt))
            pick = &s;
    if (!pick) {
        if (!MakeItem())
            return nullptr;
        pick = &_slots.back();
    }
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
    if (!slot || slot->free)
        return;
    slot->free = true;
    slot->returnedAt = ++_returns;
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
