#include "game/Configs/Agent/AgentsManagerConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Resources/ContentReader.h"

namespace Olvan::Map::Configs {

AgentsManagerConfig::LoadResult AgentsManagerConfig::Parse(const nlohmann::json& doc, std::string_view file) {
    LoadResult result;
    Engine::ContentProblems problems(file);
    const Engine::ContentReader r(doc, problems);
    if (!r.IsObject())
        r.ErrorHere("top level", "must be an object");
    // 0 is a garage that starts empty: the starting balance then has to buy the first van.
    r.Int("initialAgentCount", result.config.initialAgentCount,
          Engine::ContentRule().Range(0, kMaxInitialAgents));
    result.errors = std::move(problems.errors);
    return result;
}

AgentsManagerConfig AgentsManagerConfig::Load(std::string_view relativePath) {
    return Engine::ContentReader::LoadFile<AgentsManagerConfig>(relativePath, Engine::kUnnamedDocumentWording)
        .config;
}

}  // namespace Olvan::Map::Configs
