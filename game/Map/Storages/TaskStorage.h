#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/Map/Storages/vo/TaskVO.h"

namespace Olvan::Map::Task {

// Every order on the map: the ones still waiting for a vehicle, oldest first, and the ones a
// vehicle is serving, in the order they were handed out. Ids match exactly, case and all.
// Each list keeps an index by id beside it: with thousands of vehicles every delivered order
// would otherwise compare its id with every order on the map, twice.
class TaskStorage {
  public:
    using TaskList = std::vector<TaskVOPtr>;

    // Waiting plus active: every order that exists, which is what the order limit counts.
    int32_t AvailableTaskCount() const;

    // Appends to the waiting list; a null order is ignored.
    void AddTask(TaskVOPtr task);
    // The oldest waiting order, left in place; null when none waits.
    TaskVOPtr GetTask() const;
    // The first active order with that id; null when there is none.
    TaskVOPtr GetActiveTask(std::string_view id) const;
    // Removes the order from whichever list holds it (both are searched).
    void DeleteTask(std::string_view id);
    // Moves the order from the waiting list to the end of the active list.
    void ActivateTask(std::string_view id);

    // Removes the first order with that id; false (and nothing changed) when there is none.
    static bool TryRemoveTask(std::string_view id, TaskList& list);
    // Moves the first order with that id from `from` to the end of `to`; nothing without one.
    static void MoveTask(std::string_view id, TaskList& from, TaskList& to);

    const TaskList& availableTasks() const { return _availableTasks; }
    const TaskList& activeTasks() const { return _activeTasks; }

  private:
    // The orders of one list by id: how many have the id, and the order itself while only one
    // does (ids are unique in play; duplicates fall back to a look through the list).
    struct IdEntry {
        size_t count = 0;
        TaskVOPtr only;
    };
    using IdIndex = std::map<std::string, IdEntry, std::less<>>;
    static void Indexed(IdIndex& index, const TaskVOPtr& task);
    static void Unindexed(IdIndex& index, const TaskVOPtr& task, const TaskList& list);
    // The first order with the id in the list; end() when none.
    static TaskList::iterator Find(std::string_view id, TaskList& list, const IdIndex& index);
    // Removes and returns the first order with the id; null when none.
    static TaskVOPtr Take(std::string_view id, TaskList& list, IdIndex& index);

    TaskList _availableTasks;
    TaskList _activeTasks;
    IdIndex _availableIds;
    IdIndex _activeIds;
};

}  // namespace Olvan::Map::Task
