#pragma once

#include <cstdint>
#include <string_view>

#include "game/Map/Storages/TaskList.h"
#include "game/Map/Storages/vo/TaskVO.h"

namespace Olvan::Map::Task {

// Every order on the map: the ones still waiting for a vehicle, oldest first, and the ones a
// vehicle is serving, in the order they were handed out. Ids match exactly, case and all.
// Each list is indexed by id: with thousands of vehicles every delivered order would otherwise
// look through every order on the map, and close the gap it leaves behind.
class TaskStorage {
  public:
    using TaskList = Task::TaskList;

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
    TaskList _availableTasks;
    TaskList _activeTasks;
};

}  // namespace Olvan::Map::Task
