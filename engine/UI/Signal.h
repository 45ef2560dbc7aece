#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// A list of callbacks, such as a button's onClick. AddListener answers an id for
// RemoveListener. Listeners added while the signal runs wait for the next Invoke; listeners
// removed while it runs are skipped. A listener may destroy the signal's owner (a close
// button destroying its popup): the rest of that call's listeners are then skipped.
template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal& other) : _listeners(other._listeners), _nextId(other._nextId) {}
    Signal& operator=(const Signal& other) {
        _listeners = other._listeners;
        _nextId = other._nextId;
        return *this;
    }
    ~Signal() { *_alive = false; }

    int AddListener(Listener listener) {
        int id = _nextId++;
        _listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        for (auto& entry : _listeners)
            if (entry.id == id)
                entry.id = 0;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& entry : _listeners)
            entry.id = 0;
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (const auto& entry : _listeners)
            n += entry.id != 0;
        return n;
    }

    void Invoke(Args... args) {
        std::shared_ptr<bool> alive = _alive;
        ++_depth;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count && i < _listeners.size(); ++i) {
            if (_listeners[i].id == 0)
                continue;
            // A copy: the listener may remove itself (and so destroy its own function) while running.
            Listener call = _listeners[i].fn;
            call(args...);
            if (!*alive)
                return;
        }
        --_depth;
        Compact();
    }

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        if (_depth == 0)
            std::erase_if(_listeners, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> _listeners;
    int _nextId = 1;
    int _depth = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Engine
