/*
 * Carries components through their life: registration, injection, Awake and OnEnable, Start, the
 * update passes and destruction. Register lists a new component and wakes it if its object is
 * active, unless a hold is on; then WakeHeld later injects the whole batch before waking it.
 * Passes walk flat lists by index, and a component that leaves becomes a null hole, so a running
 * pass keeps its place. Compact closes the holes after the deferred destroys and rewrites the
 * index each component keeps into every list.
 */
#include "engine/Core/Runtime.h"

#include <algorithm>

#include "engine/Core/GameObject.h"
#include "engine/Core/Prefetch.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/DI/Container.h"

namespace Engine {

namespace {
Runtime*& CurrentRuntime() {
    static Runtime* current = nullptr;
    return current;
}
}  // namespace

Runtime::Runtime() : _loop(*this) {
    // Runtimes can nest: the newest becomes current and hands back to the one before it when it
    // goes. Creating one also resets the global time state.
    _previous = CurrentRuntime();
    CurrentRuntime() = this;
    Time::s = Time::State{};
    _registry.reserve(1024);
}

Runtime::~Runtime() {
    // Scenes go first: their OnDestroy callbacks may still use the subsystems.
    while (!_scenes.empty()) {
        Scene* s = _scenes.back();
        // The scene stays listed while it is cleared, so callbacks run with it still known to the
        // runtime.
        s->Clear();
        s->_detached = true;
        _scenes.pop_back();
    }
    // Systems asked for while the others go are looked up afresh, as they were made.
    _serial = NextSerial();
    _tearingDown = true;
    // Backwards through the recorded order, so a system goes before those recorded ahead of it.
    for (auto it = _systemOrder.rbegin(); it != _systemOrder.rend(); ++it)
        _systems.erase(*it);
    // A runtime destroyed while a newer one is current leaves the newer one in place.
    if (CurrentRuntime() == this)
        CurrentRuntime() = _previous;
}

uint64_t Runtime::NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

Runtime* Runtime::Current() {
    return CurrentRuntime();
}

void Runtime::AddScene(Scene* s) {
    _scenes.push_back(s);
}
void Runtime::RemoveScene(Scene* s) {
    std::erase(_scenes, s);
}

namespace {
// The position is stored in the component, so leaving the list later needs no search.
void List(std::vector<Component*>& list, Component* c, int& index) {
    index = static_cast<int>(list.size());
    list.push_back(c);
}
void List(std::vector<Component*>& list, std::vector<uint8_t>& asleep, Component* c, int& index) {
    List(list, c, index);
    asleep.push_back(0);
}
// The slot must still hold this component, so an index of -1 or a second call changes nothing. The
// slot is nulled rather than erased, because erasing would shift entries under a pass that is
// walking the list.
void Unlist(std::vector<Component*>& list, const Component* c, int& index, size_t& holes) {
    if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == c) {
        list[static_cast<size_t>(index)] = nullptr;
        ++holes;
    }
    index = -1;
}
// Closes holes in place and keeps the order: A, null, B becomes A, B, and B's stored index goes
// from 2 to 1. Moving entries would upset a pass in progress, so this belongs between passes.
void CompactList(std::vector<Component*>& list, int Component::*index) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (Component* c = list[r]) {
            c->*index = static_cast<int>(w);
            list[w++] = c;
        }
    list.resize(w);
}
void CompactList(std::vector<Component*>& list, std::vector<uint8_t>& asleep, int Component::*index) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
        if (Component* c = list[r]) {
            c->*index = static_cast<int>(w);
            // The sleep flags run parallel to the list, so each has to move with its component.
            asleep[w] = asleep[r];
            list[w++] = c;
        }
    list.resize(w);
    asleep.resize(w);
}
void SetAsleepAt(const std::vector<Component*>& list, std::vector<uint8_t>& asleep, const Component* c,
                 int index, bool value) {
    if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == c)
        asleep[static_cast<size_t>(index)] = value ? 1 : 0;
}
}  // namespace

void Runtime::Register(Component* c) {
    c->_registryIndex = static_cast<int>(_registry.size());
    _registry.push_back(c);
    // Listed before injection and Awake, so components created by this one's Awake come after it
    // in every list. Being listed early does no harm, as the passes skip whatever has not started.
    List(_toStart, c, c->_startIndex);
    if (!c->_noUpdate)
        List(_updaters, _updatersAsleep, c, c->_updateIndex);
    if (!c->_noLateUpdate)
        List(_lateUpdaters, c, c->_lateUpdateIndex);
    if (IsHeld(c)) {
        // Kept as a Ref, since the component may be destroyed before the hold ends.
        _heldComponents.emplace_back(c);
        return;
    }
    GameObject* go = c->gameObject();
    if (DI::Container* container = go->scene()->container())
        container->InjectInto(*c);
    // Injection comes before Wake so that Awake can use the injected services. On an inactive
    // object the component stays asleep until RefreshActiveInHierarchy wakes it.
    c->_injected = true;
    if (go->activeInHierarchy())
        Wake(c);
}

void Runtime::Unregister(Component* c) {
    if (c->_registryIndex >= 0 && static_cast<size_t>(c->_registryIndex) < _registry.size() &&
        _registry[static_cast<size_t>(c->_registryIndex)] == c) {
        _registry[static_cast<size_t>(c->_registryIndex)] = nullptr;
        ++_registryHoles;
    }
    c->_registryIndex = -1;
    Unlist(_toStart, c, c->_startIndex, _phaseHoles);
    Unlist(_updaters, c, c->_updateIndex, _phaseHoles);
    Unlist(_lateUpdaters, c, c->_lateUpdateIndex, _phaseHoles);
}

void Runtime::InjectEarly(Component& c, DI::Container& container) {
    if (c._injected || c.IsDestroyed())
        return;
    container.InjectInto(c);
    // Marking it here makes WakeHeld skip a second injection when the held batch is released.
    c._injected = true;
}

void Runtime::HoldWake() {
    ++_wakeHolds;
}

void Runtime::ReleaseWake() {
    // Holds are counted: after two holds the first release does nothing and the second wakes the
    // batch. A release without a hold is ignored.
    if (_wakeHolds == 0 || --_wakeHolds > 0)
        return;
    WakeHeld();
}

bool Runtime::IsHeld(const Component* c) const {
    return _wakeHolds > 0 || c->gameObject()->scene()->wakeHeld();
}

void Runtime::WakeHeld() {
    if (_heldComponents.empty())
        return;
    std::vector<Ref<Component>> held;
    // Swapped out first, so components held while this runs collect in a fresh list instead of
    // growing the one being walked.
    held.swap(_heldComponents);
    std::vector<Component*> ready;
    ready.reserve(held.size());
    for (auto& ref : held) {
        Component* c = ref.Get();
        if (!c)
            continue;
        if (IsHeld(c))
            _heldComponents.push_back(ref);  // its scene is still being built
        else
            ready.push_back(c);
    }
    // Every service is in place before anybody is told it exists. A component destroyed by an
    // earlier Awake is caught by its Ref; raw pointers are re-checked through the registry.
    std::vector<Ref<Component>> refs(ready.begin(), ready.end());
    for (auto& ref : refs)
        if (Component* c = ref.Get(); c && !c->_injected) {
            if (DI::Container* container = c->gameObject()->scene()->container())
                container->InjectInto(*c);
            c->_injected = true;
        }
    for (auto& ref : refs)
        if (Component* c = ref.Get(); c && c->gameObject()->activeInHierarchy())
            Wake(c);
}

// Awake runs once in a component's life, even if the component is disabled; OnEnable runs once per
// switch-on, until an OnDisable clears _enableCalled.
void Runtime::Wake(Component* c) {
    if (c->IsDestroyed())
        return;
    GameObject* go = c->gameObject();
    if (!c->_awoken) {
        c->_awoken = true;
        // Tells RunStarts that there may be something new to start.
        ++_startableChanges;
        c->Awake();
        // Awake may have destroyed the component or switched its object off, and then OnEnable
        // must not follow.
        if (c->IsDestroyed() || !go->activeInHierarchy())
            return;
    }
    if (c->_enabled && !c->_enableCalled) {
        c->_enableCalled = true;
        c->OnEnable();
    }
}

void Runtime::RunStarts() {
    if (_startsCheckedAt == _startableChanges)
        return;
    // Taken before the pass: a Start that readies a component already passed over makes the
    // next frame look again.
    _startsCheckedAt = _startableChanges;
    // Components made by a Start are listed at the end and may start in this same pass.
    for (size_t i = 0; i < _toStart.size(); ++i) {
        Component* c = _toStart[i];
        if (!c)
            continue;
        if (c->_started) {
            Unlist(_toStart, c, c->_startIndex, _phaseHoles);
            continue;
        }
        // Not ready yet: it stays listed and is looked at again by a later pass.
        if (!c->_awoken || !c->_enabled || !c->_objectActive)
            continue;
        c->_started = true;
        // Taken off the list before the call, so nothing needs to touch the component after Start,
        // which may destroy it.
        Unlist(_toStart, c, c->_startIndex, _phaseHoles);
        c->Start();
    }
}

void Runtime::RunUpdates() {
    // Components made during this pass have not started and wait for the next frame.
    for (size_t i = 0; i < _updaters.size(); ++i) {
        if (i + kPrefetchAhead < _updaters.size() && !_updatersAsleep[i + kPrefetchAhead])
            if (const Component* next = _updaters[i + kPrefetchAhead])
                PrefetchLines(next, 2);
        // Tested before the component is touched, so a sleeping one costs a byte read and no trip
        // to its memory.
        if (_updatersAsleep[i])
            continue;
        Component* c = _updaters[i];
        if (!c || !c->_started || !c->_enabled || !c->_objectActive)
            continue;
        c->Update();
    }
}

void Runtime::RunLateUpdates() {
    for (size_t i = 0; i < _lateUpdaters.size(); ++i) {
        if (i + kPrefetchAhead < _lateUpdaters.size())
            if (const Component* next = _lateUpdaters[i + kPrefetchAhead])
                PrefetchLines(next, 2);
        Component* c = _lateUpdaters[i];
        if (!c || !c->_started || !c->_enabled || !c->_objectActive)
            continue;
        c->LateUpdate();
    }
}

void Runtime::SetUpdateAsleep(const Component* c, bool asleep) {
    SetAsleepAt(_updaters, _updatersAsleep, c, c->_updateIndex, asleep);
}

void Runtime::QueueDestroy(Object* obj, float delay) {
    if (!obj)
        return;
    // An object freed by other means before its time leaves an empty Ref, which RunDestroys drops.
    _pendingDestroys.push_back({Ref<Object>(obj), delay});
}

void Runtime::RunDestroys(float scaledDt) {
    // OnDestroy may ask for more destroys; those due now still go this frame.
    for (int pass = 0; pass < 8 && !_pendingDestroys.empty(); ++pass) {
        // Callbacks queue into the emptied list while this one is walked, so the walk is not
        // disturbed.
        _destroyScratch.swap(_pendingDestroys);
        bool destroyedAny = false;
        for (auto& e : _destroyScratch) {
            Object* target = e.target.Get();
            if (!target)
                continue;
            // Time comes off only in the first pass, so further passes do not age an entry twice
            // in one frame. With a delay of 0.05 and steps of 0.02, 0.03 and then 0.01 remain, and
            // the third frame destroys it.
            if (pass == 0)
                e.remaining -= scaledDt;
            if (e.remaining <= 0.0f) {
                DestroyNow(target);
                destroyedAny = true;
            } else {
                _pendingDestroys.push_back(e);
            }
        }
        _destroyScratch.clear();
        // With nothing destroyed, no callback ran to queue more, and what is left is only waiting
        // for its time. Requests still coming after eight passes wait for the next frame, which
        // stops an endless chain.
        if (!destroyedAny)
            break;
    }
    Compact();
}

void Runtime::Compact() {
    // Every pass skips holes, so closing them is only about room: done once they are a quarter
    // of the lists, it costs a fixed share per destroyed component instead of a walk over
    // every component whenever anything went.
    if (_phaseHoles > 0 && _phaseHoles * 4 >= _toStart.size() + _updaters.size() + _lateUpdaters.size()) {
        CompactList(_toStart, &Component::_startIndex);
        CompactList(_updaters, _updatersAsleep, &Component::_updateIndex);
        CompactList(_lateUpdaters, &Component::_lateUpdateIndex);
        _phaseHoles = 0;
    }
    // The registry keeps its own hole count and follows the same one-quarter rule.
    if (_registryHoles == 0 || _registryHoles * 4 < _registry.size())
        return;
    size_t w = 0;
    for (size_t r = 0; r < _registry.size(); ++r) {
        if (Component* c = _registry[r]) {
            c->_registryIndex = static_cast<int>(w);
            _registry[w++] = c;
        }
    }
    _registry.resize(w);
    _registryHoles = 0;
}

namespace {
// Lists an object before its children, so callbacks in DestroyNow reach a parent before its
// descendants.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    go->childList().EachQuietly([&out](GameObject* child) { CollectSubtree(child, out); });
}
}  // namespace

void Runtime::DestroyNow(Object* obj) {
    if (!obj || obj->_destroyRequested)
        return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<GameObject*> all;
        CollectSubtree(go, all);
        // The whole subtree is marked before any callback runs, so destroying or switching any of
        // these objects from a callback does nothing.
        for (GameObject* g : all)
            g->_destroyRequested = true;
        // Every OnDisable in the subtree comes before the first OnDestroy. The loop goes by index
        // because a callback may add components.
        for (GameObject* g : all)
            for (size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                if (c->_enableCalled) {
                    c->_enableCalled = false;
                    c->OnDisable();
                }
                c->StopAllRoutines();
            }
        for (GameObject* g : all)
            for (size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                g->ComponentDestroyRequested(c);
                // Components that never woke get no OnDestroy. The transform is left out by name
                // because it is marked awoken on attachment without any callback.
                if (c->_awoken && c != g->_transform)
                    c->OnDestroy();
            }
        // Taken out of its siblings' list first, then freed; the children go with it, as their
        // parent owns them.
        std::unique_ptr<GameObject> owned = go->DetachFromParent();
        owned.reset();
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c)
        return;
    GameObject* g = c->gameObject();
    if (c == g->transform())
        return;  // a transform goes only with its object
    if (c->_enableCalled) {
        c->_enableCalled = false;
        c->OnDisable();
    }
    c->StopAllRoutines();
    // Marked before OnDestroy, so component look-ups made from that callback already skip it.
    g->ComponentDestroyRequested(c);
    if (c->_awoken)
        c->OnDestroy();
    // Frees the component, so it has to be the last step.
    g->DetachComponent(c);
}

}  // namespace Engine
