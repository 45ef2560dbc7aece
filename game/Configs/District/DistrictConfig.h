#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Configs/District/DistrictDataConfig.h"

namespace Olvan::Map::Configs {

// The designers' table of districts: which are open at start and their prices.
class DistrictConfig {
  public:
    static constexpr std::string_view kDefaultPath = "Configs/District/DistrictConfig.json";

    std::vector<DistrictDataConfig> config;

    // The first entry of that type, in list order; null when there is none.
    const DistrictDataConfig* GetConfig(Districts::DistrictType type) const;
    // Replaces the list by one blank entry per district, FIRST to FOURTH (a designer's start).
    void CreateDefaultData();

    struct LoadResult;
    // Checks a document; every problem is named "file: field: problem". A broken entry is left out.
    static LoadResult Parse(const nlohmann::json& doc, std::string_view file = kDefaultPath);
    // Reads and checks a file under content/ and writes every problem to the log.
    static DistrictConfig Load(std::string_view relativePath = kDefaultPath);
};

struct DistrictConfig::LoadResult {
    DistrictConfig config;
    std::vector<std::string> errors;
};

}  // namespace Olvan::Map::Configs
