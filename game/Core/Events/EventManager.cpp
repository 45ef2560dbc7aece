#include "game/Core/Events/EventManager.h"

#include <algorithm>

namespace Olvan::Core::Events {

size_t EventManager::SubscriptionCount(std::string_view eventName) const {
    auto it = _actions.find(eventName);
    return it == _actions.end() ? 0 : it->second.size();
}

void EventManager::AddWrapper(std::string_view eventName, WrapperPtr wrapper) {
    auto list = _actions.find(eventName);
    if (list == _actions.end())
        list = _actions.emplace(std::string(eventName), std::vector<WrapperPtr>{}).first;

    // The registry keeps one wrapper per handler: a second subscription of the same handler
    // replaces the recorded one (both stay in the list and are both called).
    auto reg = _wrappedHandlers.find(eventName);
    if (reg == _wrappedHandlers.end())
        reg = _wrappedHandlers.emplace(std::string(eventName), std::vector<WrapperPtr>{}).first;
    bool replaced = false;
    for (WrapperPtr& recorded : reg->second) {
        if (recorded->Wraps(*wrapper)) {
            recorded = wrapper;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        reg->second.push_back(wrapper);

    list->second.push_back(std::move(wrapper));
}

void EventManager::RemoveWrapper(std::string_view eventName, const Wrapper& probe) {
    if (_actions.find(eventName) == _actions.end())
        return;
    auto reg = _wrappedHandlers.find(eventName);
    if (reg == _wrappedHandlers.end())
        return;
    for (const WrapperPtr& recorded : reg->second) {
        if (recorded->Wraps(probe)) {
            WrapperPtr found = recorded;  // keeps it alive while both lists let go of it
            RemoveRecorded(eventName, found);
            return;
        }
    }
}

void EventManager::RemoveRecorded(std::string_view eventName, const WrapperPtr& wrapper) {
    auto list = _actions.find(eventName);
    if (list != _actions.end()) {
        auto& v = list->second;
        auto it = std::find(v.begin(), v.end(), wrapper);
        if (it != v.end())
            v.erase(it);
        if (v.empty())
            _actions.erase(list);
    }
    auto reg = _wrappedHandlers.find(eventName);
    if (reg != _wrappedHandlers.end()) {
        auto& v = reg->second;
        v.erase(std::remove(v.begin(), v.end(), wrapper), v.end());
        if (v.empty())
            _wrappedHandlers.erase(reg);
    }
}

void EventManager::PublishRaw(std::string_view eventName, EventArgs* args, Engine::Object* sender) {
    if (_observer)
        _observer(eventName, args, sender);
    auto list = _actions.find(eventName);
    if (list == _actions.end())
        return;

    if (_snapshots.size() <= _depth)
        _snapshots.emplace_back();
    std::vector<WrapperPtr>& snapshot = _snapshots[_depth];
    snapshot.assign(list->second.begin(), list->second.end());

    struct DepthGuard {
        EventManager& bus;
        std::vector<WrapperPtr>& snapshot;
        explicit DepthGuard(EventManager& b, std::vector<WrapperPtr>& s) : bus(b), snapshot(s) {
            ++bus._depth;
        }
        ~DepthGuard() {
            snapshot.clear();
            --bus._depth;
        }
    } guard(*this, snapshot);

    for (const WrapperPtr& wrapper : snapshot)
        wrapper->Call(sender, args);
}

}  // namespace Olvan::Core::Events
