#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Core/SlotIterator.h"
#include "game/Map/Storages/vo/TaskVO.h"

namespace Olvan::Map::Task {

// Orders in the order they joined the list, with an index by id, so taking the first order
// with an id out of a list of thousands costs what it costs in a list of ten. An order taken
// out leaves an empty slot behind: the others keep their places, and so do their entries in
// the index. Once more than half the slots are empty they are closed up in one go, which
// keeps a walk over the list within twice its length and the cost per order constant.
// Reads as a sequence of the orders still in it, oldest first; null orders are never kept.
class TaskList {
  public:
    using const_iterator = Engine::SlotIterator<TaskVOPtr>;
    using iterator = const_iterator;
    using value_type = TaskVOPtr;
    using size_type = size_t;

    TaskList() = default;
    TaskList(std::initializer_list<TaskVOPtr> tasks);

    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    const_iterator begin() const;
    const_iterator end() const;
    // The oldest order; null when the list is empty.
    const TaskVOPtr& front() const;
    // The order at that place among those in the list, null past the end. It walks from the
    // front: for checks and tests, not for the game's own loops.
    const TaskVOPtr& operator[](size_t index) const;

    // Appends the order; a null one is ignored.
    void push_back(TaskVOPtr task);
    // The first order with the id (exact text, case and all); null when there is none.
    const TaskVOPtr& Find(std::string_view id) const;
    // Takes the first order with the id out of the list; null (and nothing changed) when none.
    TaskVOPtr Take(std::string_view id);

    // The same orders in the same order.
    bool operator==(const TaskList& other) const;

  private:
    // Where the orders with one id sit: ids are unique in play, so `later` stays empty and
    // costs nothing; orders sharing an id queue up there in list order.
    struct Places {
        size_t first = 0;
        std::vector<size_t> later;
    };
    struct IdHash {
        using is_transparent = void;
        size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    using IdIndex = std::unordered_map<std::string, Places, IdHash, std::equal_to<>>;

    void CloseGaps();

    std::vector<TaskVOPtr> _slots;  // null where an order was taken out
    size_t _head = 0;               // the first kept order's slot; _slots.size() when empty
    size_t _count = 0;              // the orders kept
    IdIndex _index;
    std::vector<size_t> _newPlaces;  // reused by CloseGaps
};

}  // namespace Olvan::Map::Task
