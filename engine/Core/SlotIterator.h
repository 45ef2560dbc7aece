#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace Engine {

// Walks a vector of slots (owning or shared pointers, null where an entry left) from one place
// up to a bound, stepping over the empty ones. Lists that leave a hole behind instead of moving
// everything after it read through this as the plain sequence of what they hold. It keeps the
// vector and a place, not a pointer into it, so a slot added during the walk cannot leave it
// pointing at freed memory.
template <class Slot>
class SlotIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Slot;
    using difference_type = std::ptrdiff_t;
    using pointer = const Slot*;
    using reference = const Slot&;

    SlotIterator() = default;
    SlotIterator(const std::vector<Slot>* slots, size_t at, size_t bound)
        : _slots(slots), _at(at), _bound(bound) {
        SkipEmpty();
    }

    reference operator*() const { return (*_slots)[_at]; }
    pointer operator->() const { return &(*_slots)[_at]; }
    SlotIterator& operator++() {
        ++_at;
        SkipEmpty();
        return *this;
    }
    SlotIterator operator++(int) {
        SlotIterator was = *this;
        ++*this;
        return was;
    }
    bool operator==(const SlotIterator& other) const { return _at == other._at; }

  private:
    void SkipEmpty() {
        while (_at < _bound && !(*_slots)[_at])
            ++_at;
    }

    const std::vector<Slot>* _slots = nullptr;
    size_t _at = 0;
    size_t _bound = 0;
};

}  // namespace Engine
