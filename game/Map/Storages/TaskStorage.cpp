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

void TaskStorage::Indexed(IdIndex& index, const TaskVOPtr& task) {
    IdEntry& entry = index[task->id];
    entry.only = ++entry.count == 1 ? task : nullptr;
}

void TaskStorage::Unindexed(IdIndex& index, const TaskVOPtr& task, const TaskList& list) {
    auto it = index.find(task->id);
    if (it == index.end())
        return;
    if (--it->second.count == 0) {
        index.erase(it);
    } else if (it->second.count == 1) {
        // The one left is found once, so the next look needs no search.
        for (const TaskVOPtr& t : list)
            if (t && t->id == task->id)
                it->second.only = t;
    }
}

TaskStorage::TaskList::iterator TaskStorage::Find(std::string_view id, TaskList& list, const IdIndex& index) {
    auto it = index.find(id);
    if (it == index.end())
        return list.end();
    if (const TaskVO* only = it->second.only.get())
        return std::find_if(list.begin(), list.end(), [only](const TaskVOPtr& t) { return t.get() == only; });
    return FindById(id, list);
}

TaskVOPtr TaskStorage::Take(std::string_view id, TaskList& list, IdIndex& index) {
    auto it = Find(id, list, index);
    if (it == list.end())
        return nullptr;
    TaskVOPtr task = std::move(*it);
    list.erase(it);  // erase keeps the rest in order
    Unindexed(index, task, list);
    return task;
}

void TaskStorage::AddTask(TaskVOPtr task) {
    if (!task)
        return;
    Indexed(_availableIds, task);
    _availableTasks.push_back(std::move(task));
}

TaskVOPtr TaskStorage::GetTask() const {
    return _availableTasks.empty() ? nullptr : _availableTasks.front();
}

TaskVOPtr TaskStorage::GetActiveTask(std::string_view id) const {
    auto it = _activeIds.find(id);
    if (it == _activeIds.end())
        return nullptr;
    if (it->second.only)
        return it->second.only;
    auto found = FindById(id, _activeTasks);
    return found == _activeTasks.end() ? nullptr : *found;
}

void TaskStorage::DeleteTask(std::string_view id) {
    Take(id, _availableTasks, _availableIds);
    Take(id, _activeTasks, _activeIds);
}

void TaskStorage::ActivateTask(std::string_view id) {
    if (TaskVOPtr task = Take(id, _availableTasks, _availableIds)) {
        Indexed(_activeIds, task);
        _activeTasks.push_back(std::move(task));
    }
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
