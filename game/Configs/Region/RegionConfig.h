#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Configs/Region/RegionInfo.h"

namespace Olvan::Map::Configs {

// The designers' list of regions with their states, as shown on the global map.
class RegionConfig {
  public:
    static constexpr const char* kDefaultFile = "Configs/Region/RegionConfig.json";

    std::vector<RegionInfo> config;

    // The first entry with this id, or null.
    const RegionInfo* GetConfig(int32_t id) const;

    // Reads {"config": [{"id": 1, "state": "ACTIVE"}, ...]}. A state is a name (LOCKED, ACTIVE,
    // COMPLETED) or its number; files written before the field was renamed say "type". Problems
    // are logged as "<source>: field: problem"; a broken entry is left out, the rest kept.
    static RegionConfig FromJson(const nlohmann::json& json, const std::string& source);
    // content/Configs/Region/RegionConfig.json; empty (with an error line) when missing.
    static std::shared_ptr<RegionConfig> Load(const std::string& relativePath = kDefaultFile);
};

}  // namespace Olvan::Map::Configs
