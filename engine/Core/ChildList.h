#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Core/SlotIterator.h"

namespace Engine {

class GameObject;

// An object's children (or a scene's roots) in order. A child that goes leaves an empty slot
// behind, so nothing after it moves: pooled markers come and go from homes thousands of children
// long every frame. The empty slots are closed up once they are a quarter of the list, which
// costs a fixed share per child that left. Every reader sees only the children that are there,
// in their exact order; a place by number (At, IndexOf) closes the gaps first when it can.
//
// While a walk is under way (a Range is alive, or an index loop holds one) the slots never move:
// a child leaving only empties its slot, one arriving goes after the rest, and closing up waits.
class ChildList {
  public:
    // Walks the slots that were there when its range began, skipping empty ones.
    using iterator = SlotIterator<std::unique_ptr<GameObject>>;

    // A walk over the children: while it lives the list keeps its slots where they are, so a
    // callback on the way may add or remove children without the walk skipping or repeating
    // one. Children added on the way are not part of it.
    class Range {
      public:
        explicit Range(const ChildList& list) : _list(&list), _bound(list._slots.size()) { ++list._walks; }
        Range(const Range& other) : _list(other._list), _bound(other._bound) { ++_list->_walks; }
        Range& operator=(const Range&) = delete;
        ~Range() { --_list->_walks; }

        iterator begin() const { return iterator(&_list->_slots, 0, _bound); }
        iterator end() const { return iterator(&_list->_slots, _bound, _bound); }
        size_t size() const { return _list->size(); }
        bool empty() const { return _list->empty(); }
        // As a vector's would: the first and last child (an empty pointer when there is none).
        const std::unique_ptr<GameObject>& front() const { return _list->FirstSlot(); }
        const std::unique_ptr<GameObject>& back() const { return _list->LastSlot(); }

      private:
        const ChildList* _list;
        size_t _bound;
    };

    ChildList();
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    Range walk() const { return Range(*this); }
    size_t size() const { return _live; }
    bool empty() const { return _live == 0; }
    GameObject* front() const { return FirstSlot().get(); }
    GameObject* back() const { return LastSlot().get(); }

    // The child at that place among the ones there, or null past the end.
    GameObject* At(size_t index);
    // The place of `child`, which must be in this list.
    size_t IndexOf(const GameObject* child);
    // Puts `owned` last.
    void Append(std::unique_ptr<GameObject> owned);
    // Takes `child` out, the others keeping their order; null if it is not here.
    std::unique_ptr<GameObject> Remove(GameObject* child);
    // Moves `child` to place `to` (already within 0..size()-1). Last is an empty slot and an
    // append, exact for a walk under way; anywhere else the slots in between move one along, so
    // a walk under way over them may see one of them twice or not at all, as with a vector.
    void Move(GameObject* child, size_t to);
    // Destroys every child, in order; while they go the list reads as empty.
    void Clear();

    // Calls `f(child)` for each child in order without a walk's bookkeeping: only for walks
    // during which no list changes (collecting objects, forgetting a pose).
    template <class F>
    void EachQuietly(F&& f) const {
        for (const auto& s : _slots)
            if (s)
                f(s.get());
    }
    // For index loops that must see children added on the way: slots 0..slotCount()-1, empty
    // ones null. Hold a Range (walk()) over the loop so that the slots stay put.
    size_t slotCount() const { return _slots.size(); }
    GameObject* slot(size_t i) const { return _slots[i].get(); }

  private:
    const std::unique_ptr<GameObject>& FirstSlot() const;
    const std::unique_ptr<GameObject>& LastSlot() const;
    void CompactIfDue();
    void Compact();
    bool CanCompact() const { return _walks == 0; }

    std::vector<std::unique_ptr<GameObject>> _slots;
    size_t _live = 0;
    size_t _holes = 0;
    // The first empty slot, while there are any: every child before it is at its own place.
    size_t _firstHole = 0;
    mutable int _walks = 0;
};

}  // namespace Engine
