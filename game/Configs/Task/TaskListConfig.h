#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources/ContentProblems.h"

#include "game/Configs/Task/TaskConfig.h"

namespace Olvan::Map::Configs {

// The order kinds of the map scene (content/Configs/Task/TaskList.json). An order's configId
// indexes taskList.
class TaskListConfig {
  public:
    std::vector<TaskConfig> taskList;

    using LoadResult = Engine::ContentLoadResult<TaskListConfig>;

    static constexpr std::string_view kDefaultPath = "Configs/Task/TaskList.json";

    // Checks a document; `file` names it in the messages. Every kind needs a lifespan range
    // 0 < x <= y, at least one DELIVER step and a distance unit above 0, so play never meets
    // an order it cannot place or pay. Never throws.
    static LoadResult Parse(const nlohmann::json& doc, std::string_view file = "TaskList.json");
    static LoadResult Parse(std::string_view text, std::string_view file = "TaskList.json");
    // Reads a file under the content root and writes every problem to the log as an error.
    static LoadResult Load(std::string_view relativePath = kDefaultPath);
};

}  // namespace Olvan::Map::Configs
