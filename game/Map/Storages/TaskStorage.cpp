/*
 * Tracks orders through two lists, waiting and active. AddTask fills the first, GetTask shows its
 * oldest order, and ActivateTask moves an order across by id, so GetTask keeps answering the same
 * order until it is activated or deleted.
 */
#include "game/Map/Storages/TaskStorage.h"

#include <algorithm>
#include <limits>

namespace Olvan::Map::Task {

int32_t TaskStorage::AvailableTaskCount() const {
    const size_t total = _availableTasks.size() + _activeTasks.size();
    // Capped before the cast, so a huge total cannot turn negative.
    return static_cast<int32_t>(std::min<size_t>(total, std::numeric_limits<int32_t>::max()));
}

void TaskStorage::AddTask(TaskVOPtr task) {
    _availableTasks.push_back(std::move(task));
}

TaskVOPtr TaskStorage::GetTask() const {
    return _availableTasks.front();
}

TaskVOPtr TaskStorage::GetActiveTask(std::string_view id) const {
    return _activeTasks.Find(id);
}

void TaskStorage::DeleteTask(std::string_view id) {
    TryRemoveTask(id, _availableTasks);
    TryRemoveTask(id, _activeTasks);
}

void TaskStorage::ActivateTask(std::string_view id) {
    MoveTask(id, _availableTasks, _activeTasks);
}

bool TaskStorage::TryRemoveTask(std::string_view id, TaskList& list) {
    return list.Take(id) != nullptr;
}

void TaskStorage::MoveTask(std::string_view id, TaskList& from, TaskList& to) {
    // An unknown id yields null, and the target list stays untouched.
    if (TaskVOPtr task = from.Take(id))
        to.push_back(std::move(task));
}

}  // namespace Olvan::Map::Task
