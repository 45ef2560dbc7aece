#include "engine/Core/ChildList.h"

#include <algorithm>

#include "engine/Core/GameObject.h"

namespace Engine {

ChildList::ChildList() = default;

ChildList::~ChildList() {
    Clear();
}

namespace {
const std::unique_ptr<GameObject> kNoChildSlot;
}  // namespace

const std::unique_ptr<GameObject>& ChildList::FirstSlot() const {
    for (const auto& s : _slots)
        if (s)
            return s;
    return kNoChildSlot;
}

const std::unique_ptr<GameObject>& ChildList::LastSlot() const {
    for (size_t i = _slots.size(); i > 0; --i)
        if (_slots[i - 1])
            return _slots[i - 1];
    return kNoChildSlot;
}

GameObject* ChildList::At(size_t index) {
    if (index >= _live)
        return nullptr;
    if (_holes == 0 || index < _firstHole)
        return _slots[index].get();
    if (CanCompact()) {
        Compact();
        return _slots[index].get();
    }
    // A walk is under way and the slots must stay: count past the empty ones.
    size_t seen = _firstHole;
    for (size_t i = _firstHole; i < _slots.size(); ++i)
        if (_slots[i] && seen++ == index)
            return _slots[i].get();
    return nullptr;
}

size_t ChildList::IndexOf(const GameObject* child) {
    size_t at = child->_siblingIndex;
    if (_holes == 0 || at < _firstHole)
        return at;
    if (CanCompact()) {
        Compact();
        return child->_siblingIndex;
    }
    size_t empty = 0;
    for (size_t i = _firstHole; i < at; ++i)
        if (!_slots[i])
            ++empty;
    return at - empty;
}

void ChildList::Append(std::unique_ptr<GameObject> owned) {
    owned->_siblingIndex = _slots.size();
    _slots.push_back(std::move(owned));
    ++_live;
}

std::unique_ptr<GameObject> ChildList::Remove(GameObject* child) {
    size_t at = child->_siblingIndex;
    if (at >= _slots.size() || _slots[at].get() != child)
        return nullptr;  // not one of ours
    std::unique_ptr<GameObject> owned = std::move(_slots[at]);
    --_live;
    if (at + 1 == _slots.size() && CanCompact()) {
        // The last one goes at no cost, and so do the empty slots just before it.
        _slots.pop_back();
        while (!_slots.empty() && !_slots.back()) {
            _slots.pop_back();
            --_holes;
        }
        return owned;
    }
    if (_holes == 0 || at < _firstHole)
        _firstHole = at;
    ++_holes;
    CompactIfDue();
    return owned;
}

void ChildList::Move(GameObject* child, size_t to) {
    const size_t from = IndexOf(child);
    if (from == to)
        return;
    if (to + 1 == _live) {
        // Last: its slot empties and it goes after the rest, which keeps a walk under way
        // exact (a popup brought to the front from its OnEnable, say).
        std::unique_ptr<GameObject> owned = Remove(child);
        Append(std::move(owned));
        return;
    }
    if (_holes > 0 && CanCompact())
        Compact();
    // Between the two places every slot moves one along; with a walk under way and gaps left
    // the slot numbers are the places among slots, which is what the rotation needs.
    size_t fromSlot = child->_siblingIndex;
    size_t toSlot = At(to)->_siblingIndex;
    if (fromSlot < toSlot)
        std::rotate(_slots.begin() + static_cast<std::ptrdiff_t>(fromSlot),
                    _slots.begin() + static_cast<std::ptrdiff_t>(fromSlot + 1),
                    _slots.begin() + static_cast<std::ptrdiff_t>(toSlot + 1));
    else
        std::rotate(_slots.begin() + static_cast<std::ptrdiff_t>(toSlot),
                    _slots.begin() + static_cast<std::ptrdiff_t>(fromSlot),
                    _slots.begin() + static_cast<std::ptrdiff_t>(fromSlot + 1));
    const size_t lo = std::min(fromSlot, toSlot), hi = std::max(fromSlot, toSlot);
    for (size_t i = lo; i <= hi; ++i)
        if (_slots[i])
            _slots[i]->_siblingIndex = i;
    if (_holes > 0) {
        // The empty slots in between moved by one as well.
        _firstHole = 0;
        while (_slots[_firstHole])
            ++_firstHole;
    }
}

void ChildList::Clear() {
    if (_slots.empty())
        return;  // most objects have no children
    std::vector<std::unique_ptr<GameObject>> going;
    going.swap(_slots);
    _live = _holes = 0;
    for (auto& s : going)
        s.reset();
}

void ChildList::CompactIfDue() {
    if (_holes > 0 && _holes * 4 >= _slots.size() && CanCompact())
        Compact();
}

void ChildList::Compact() {
    size_t w = _firstHole;
    for (size_t r = _firstHole; r < _slots.size(); ++r) {
        if (!_slots[r])
            continue;
        _slots[r]->_siblingIndex = w;
        if (r != w)
            _slots[w] = std::move(_slots[r]);
        ++w;
    }
    _slots.resize(w);
    _holes = 0;
}

}  // namespace Engine
