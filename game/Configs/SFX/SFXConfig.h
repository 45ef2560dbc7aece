#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/Configs/SFX/SFXData.h"

namespace Olvan::Map::Configs {

// The designers' list of sounds, read from content ("Configs/SFX.json"):
//
//     {"config": [{"type": "GAME_MUSIC", "clip": "Audio/GameMusic", "volume": 0.35}, ...]}
//
// "clip" is a path under content/ without extension; an entry may leave it out.
class SFXConfig {
  public:
    static constexpr const char* kDefaultPath = "Configs/SFX.json";

    std::vector<SFXData> config;

    // One entry per sound type in ascending order, without clip, at volume 0: the starting
    // point a designer fills in.
    void CreateDefaultData();

    // Reads the config from a parsed document. A wrong entry is reported as
    // "<source>: config[i].field: problem" and the whole config is refused (none).
    static std::optional<SFXConfig> FromJson(const nlohmann::json& doc, const std::string& source);
    // Reads content/<relativePath>; none (with an error line) when it is missing or wrong.
    static std::optional<SFXConfig> Load(const std::string& relativePath = kDefaultPath);
};

}  // namespace Olvan::Map::Configs
