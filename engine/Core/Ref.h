#pragma once

#include <cstddef>
#include <memory>

#include "engine/Core/Object.h"

namespace Engine {

// Weak handle to a scene object or component: reads as null once its target is destroyed.
// Keep these instead of raw pointers across frames.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}           // NOLINT
    Ref(T* target) : _ptr(target) {  // NOLINT: converts like a pointer
        if (target)
            _life = static_cast<const Object*>(target)->liveness();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const { return (_life && _life->alive) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

  private:
    T* _ptr = nullptr;
    std::shared_ptr<detail::Liveness> _life;
};

}  // namespace Engine
