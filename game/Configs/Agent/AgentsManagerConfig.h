#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Olvan::Map::Configs {

// The designers' values of the vehicle manager (content/Configs/Agent/AgentsManager.json): how
// many vehicles come out of their containers before the first frame.
class AgentsManagerConfig {
  public:
    static constexpr std::string_view kDefaultPath = "Configs/Agent/AgentsManager.json";
    // More vans than that at the start leave the upgrade bar nothing worth selling.
    static constexpr int32_t kMaxInitialAgents = 50;

    int32_t initialAgentCount = 2;

    struct LoadResult;
    // Checks a document; every problem is named "file: field: problem" and keeps the default.
    static LoadResult Parse(const nlohmann::json& doc, std::string_view file = kDefaultPath);
    // Reads a file under the content root and logs every problem; a file it cannot read gives
    // the defaults.
    static AgentsManagerConfig Load(std::string_view relativePath = kDefaultPath);
};

struct AgentsManagerConfig::LoadResult {
    AgentsManagerConfig config;
    std::vector<std::string> errors;
};

}  // namespace Olvan::Map::Configs
