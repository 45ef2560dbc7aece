/*
 * Keeps orders in a slot vector, with a map from id to slot numbers beside it. push_back adds to
 * both, Take empties a slot and trims both ends, and CloseGaps renumbers the map after packing the
 * slots. The two must change together, or a lookup lands on the wrong order.
 */
#include "game/Map/Storages/TaskList.h"

#include <algorithm>

namespace Olvan::Map::Task {

namespace {
// Gives the functions that return a reference something lasting to refer to when there is no
// order.
const TaskVOPtr kNoListedTask;
// Below this many empty slots closing them up is not worth a pass over the list.
constexpr size_t kFewListGaps = 32;
}  // namespace

TaskList::TaskList(std::initializer_list<TaskVOPtr> tasks) {
    for (const TaskVOPtr& task : tasks)
        push_back(task);
}

TaskList::const_iterator TaskList::begin() const {
    return const_iterator(&_slots, std::min(_head, _slots.size()), _slots.size());
}

TaskList::const_iterator TaskList::end() const {
    return const_iterator(&_slots, _slots.size(), _slots.size());
}

const TaskVOPtr& TaskList::front() const {
    return _count == 0 ? kNoListedTask : _slots[_head];
}

const TaskVOPtr& TaskList::operator[](size_t index) const {
    if (index >= _count)
        return kNoListedTask;
    auto it = begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return *it;
}

void TaskList::push_back(TaskVOPtr task) {
    if (!task)
        return;
    const size_t slot = _slots.size();
    // The id is copied as the key, so it must not change while the order is listed; this also has
    // to come before the order is moved away.
    auto [entry, fresh] = _index.try_emplace(task->id);
    if (fresh)
        entry->second.first = slot;
    else
        entry->second.later.push_back(slot);
    if (_count == 0)
        _head = slot;
    _slots.push_back(std::move(task));
    ++_count;
}

const TaskVOPtr& TaskList::Find(std::string_view id) const {
    auto entry = _index.find(id);
    return entry == _index.end() ? kNoListedTask : _slots[entry->second.first];
}

TaskVOPtr TaskList::Take(std::string_view id) {
    auto entry = _index.find(id);
    if (entry == _index.end())
        return nullptr;
    Places& places = entry->second;
    // Copied out first, since erasing the entry destroys its places.
    const size_t slot = places.first;
    if (places.later.empty()) {
        _index.erase(entry);
    } else {
        // The next oldest order with this id becomes the one found first.
        places.first = places.later.front();
        places.later.erase(places.later.begin());
    }
    TaskVOPtr task = std::move(_slots[slot]);  // leaves the slot null
    if (--_count == 0) {
        _slots.clear();
        _head = 0;
        return task;
    }
    // Some order is still kept, so both walks stop at one.
    while (!_slots.back())
        _slots.pop_back();
    while (!_slots[_head])
        ++_head;
    // With 20 orders in 52 slots the 32 gaps are closed; with 40 in 73 the 33 gaps stay, being
    // fewer than the orders.
    const size_t gaps = _slots.size() - _count;
    if (gaps >= kFewListGaps && gaps > _count)
        CloseGaps();
    return task;
}

void TaskList::CloseGaps() {
    _newPlaces.resize(_slots.size());
    size_t kept = 0;
    for (size_t i = 0; i < _slots.size(); ++i) {
        // A slot's new place is the number of orders before it: A, null, B, null, C gives 0, 1, 1,
        // 2, 2.
        _newPlaces[i] = kept;
        if (_slots[i]) {
            if (kept != i)
                _slots[kept] = std::move(_slots[i]);
            ++kept;
        }
    }
    _slots.resize(kept);
    _head = 0;
    for (auto& [id, places] : _index) {
        places.first = _newPlaces[places.first];
        for (size_t& place : places.later)
            place = _newPlaces[place];
    }
}

bool TaskList::operator==(const TaskList& other) const {
    // Equal counts come first, as std::equal would otherwise run past a shorter other list.
    return _count == other._count && std::equal(begin(), end(), other.begin());
}

}  // namespace Olvan::Map::Task
