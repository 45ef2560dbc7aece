#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math/Vector2.h"
#include "game/Configs/Tips/TipsRandomItemConfig.h"

namespace Olvan::Map::Configs {

// The designers' tips: how likely a delivery leaves one, how soon and how near it appears,
// and what it may pay.
class TipsConfig {
  public:
    static constexpr std::string_view kDefaultPath = "Configs/Tips/TipsConfig.json";

    std::vector<TipsRandomItemConfig> actionList;
    Engine::Vector2 timeSpawnRange{1.0f, 2.0f};  // x lower, y upper; seconds
    float spawnRadius = 1.0f;
    float probability = 0.3f;

    struct LoadResult;
    // Checks a document; every problem is named "file: field: problem". A broken value keeps
    // its default, a broken entry is left out.
    static LoadResult Parse(const nlohmann::json& doc, std::string_view file = kDefaultPath);
    static TipsConfig Load(std::string_view relativePath = kDefaultPath);
};

struct TipsConfig::LoadResult {
    TipsConfig config;
    std::vector<std::string> errors;
};

}  // namespace Olvan::Map::Configs
