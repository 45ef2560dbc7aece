/*
 * Stores subscriptions per event name, split into a plain channel and one channel per payload key,
 * and delivers publishes from a snapshot. Each channel holds its wrappers by subscription number,
 * plus an index from handler identity to number that lets removal avoid a full scan. The per-name
 * count covers both kinds of channel and decides when a name is dropped, so adding and removing
 * must keep it in step.
 */
#include "game/Core/Events/EventManager.h"

namespace Olvan::Core::Events {

size_t EventManager::SubscriptionCount(std::string_view eventName) const {
    auto it = _actions.find(eventName);
    return it == _actions.end() ? 0 : it->second.count;
}

void EventManager::AddWrapper(std::string_view eventName, const std::string_view* key, WrapperPtr wrapper) {
    auto event = _actions.find(eventName);
    if (event == _actions.end())
        event = _actions.emplace(std::string(eventName), Event{}).first;
    Channel* channel = &event->second.plain;
    if (key) {
        auto keyed = event->second.keyed.find(*key);
        if (keyed == event->second.keyed.end())
            keyed = event->second.keyed.emplace(std::string(*key), Channel{}).first;
        channel = &keyed->second;
    }

    // The registry keeps one wrapper per handler: a second subscription of the same handler
    // replaces the recorded one (both stay in the list and are both called).
    const uint64_t number = _nextNumber++;
    // The hash only narrows the search, as different methods of one object share it; Wraps
    // decides.
    const size_t identity = wrapper->IdentityHash();
    bool replaced = false;
    for (auto [it, end] = channel->recorded.equal_range(identity); it != end; ++it) {
        if (channel->wrappers.at(it->second)->Wraps(*wrapper)) {
            it->second = number;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        channel->recorded.emplace(identity, number);
    channel->wrappers.emplace(number, std::move(wrapper));
    ++event->second.count;
}

void EventManager::RemoveWrapper(std::string_view eventName, const std::string_view* key,
                                 const Wrapper& probe) {
    // Removing something that was not subscribed ends quietly at one of the lookups below.
    auto event = _actions.find(eventName);
    if (event == _actions.end())
        return;
    Channel* channel = &event->second.plain;
    auto keyed = event->second.keyed.end();
    if (key) {
        keyed = event->second.keyed.find(*key);
        if (keyed == event->second.keyed.end())
            return;
        channel = &keyed->second;
    }
    for (auto [it, end] = channel->recorded.equal_range(probe.IdentityHash()); it != end; ++it) {
        auto wrapper = channel->wrappers.find(it->second);
        if (wrapper == channel->wrappers.end() || !wrapper->second->Wraps(probe))
            continue;
        // Held while both lists let go of it: the handler may own the last hold on its object.
        const WrapperPtr found = wrapper->second;
        channel->wrappers.erase(wrapper);
        channel->recorded.erase(it);
        // The channel pointer dangles once its key is erased, so nothing below may use it.
        if (key && channel->wrappers.empty())
            event->second.keyed.erase(keyed);
        // Comes last because erasing the name destroys its channels too.
        if (--event->second.count == 0)
            _actions.erase(event);
        return;
    }
}

void EventManager::PublishRaw(std::string_view eventName, EventArgs* args, Engine::Object* sender) {
    // Runs before the name is looked up, so a subscription the observer makes already counts for
    // this publish.
    if (_observer)
        _observer(eventName, args, sender);
    auto event = _actions.find(eventName);
    if (event == _actions.end())
        return;

    // The listeners for this payload's key, when it has any.
    const Channel* keyed = nullptr;
    if (!event->second.keyed.empty())
        if (const auto* id = dynamic_cast<const CustomEventArgs<std::string>*>(args)) {
            // The key is read once, before any handler runs, so a handler that changes the payload
            // does not alter who is called.
            auto found = event->second.keyed.find(id->Data);
            if (found != event->second.keyed.end())
                keyed = &found->second;
        }

    // A nested publish uses the next slot. Growing a deque at its end leaves references to
    // existing elements valid, so the outer publish can keep iterating its own snapshot.
    if (_snapshots.size() <= _depth)
        _snapshots.emplace_back();
    std::vector<WrapperPtr>& snapshot = _snapshots[_depth];
    // A destructor does the cleanup so that the depth and the snapshot are also restored when a
    // handler throws.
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

    const auto& plain = event->second.plain.wrappers;
    if (!keyed) {
        for (const auto& [number, wrapper] : plain)
            snapshot.push_back(wrapper);
    } else {
        // Both lists are in subscription order: merge them into it.
        auto a = plain.begin();
        auto b = keyed->wrappers.begin();
        while (a != plain.end() || b != keyed->wrappers.end()) {
            // Plain numbers 1 and 4 with keyed 2 and 3 come out as 1, 2, 3, 4.
            if (b == keyed->wrappers.end() || (a != plain.end() && a->first < b->first))
                snapshot.push_back((a++)->second);
            else
                snapshot.push_back((b++)->second);
        }
    }

    // From here only the snapshot is used: a handler may unsubscribe and erase the channels or the
    // name, while the shared pointers keep the wrappers alive.
    for (const WrapperPtr& wrapper : snapshot)
        wrapper->Call(sender, args);
}

}  // namespace Olvan::Core::Events
