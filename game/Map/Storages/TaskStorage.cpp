#include "game/Map/Storages/TaskStorage.h"

#include <algorithm>
#include <limits>

namespace Olvan::Map::Task {

namespace {
TaskStorage::TaskList::iterator FindById(std::string_view id, TaskStorage::TaskList& list) {
    return std::find_if(list.begin(), list.end(), [id](const TaskVOPtr& t) { return t && t->id == id; });
}
TaskStorage::TaskList::const_iterator FindById(std::string_view id, const TaskStorage::TaskList& list) {
    return std::find_if(list.begin(), list.end(), [id](const TaskVOPtr& t) { return t && t->id == id; });
}
}  // namespace

int32_t TaskStorage::AvailableTaskCount() const {
    const size_t total = _availableTasks.size() + _activeTasks.size();
    return static_cast<int32_t>(std::min<size_t>(total, std::numeric_limits<int32_t>::max()));
}

void TaskStorage::AddTask(TaskVOPtr task) {
    if (task)
        _availableTasks.push_back(std::move(task));
}

TaskVOPtr TaskStorage::GetTask() const {
    return _availableTasks.empty() ? nullptr : _availableTasks.front();
}

TaskVOPtr TaskStorage::GetActiveTask(std::string_view id) const {
    auto it = FindById(id, _activeTasks);
    return it == _activeTasks.end() ? nullptr : *it;
}

void TaskStorage::DeleteTask(std::string_view id) {
    TryRemoveTask(id, _availableTasks);
    TryRemoveTask(id, _activeTasks);
}

void TaskStorage::ActivateTask(std::string_view id) {
    MoveTask(id, _availableTasks, _activeTasks);
}

bool TaskStorage::TryRemoveTask(std::string_view id, TaskList& list) {
    auto it = FindById(id, list);
    if (it == list.end())
        return false;
    list.erase(it);  // erase keeps the rest in order
    return true;
}

void TaskStorage::MoveTask(std::string_view id, TaskList& from, TaskList& to) {
    auto it = FindById(id, from);
    if (it == from.end())
        return;
    TaskVOPtr task = std::move(*it);
    from.erase(it);
    to.push_back(std::move(task));
}

}  // namespace Olvan::Map::Task
