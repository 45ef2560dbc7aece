// Designer file: content/Configs/Player/PlayerConfig.json. Any bytes must give a config or a list of
// problems, never a crash.
#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzEnvironment.h"
#include "game/Map/Player/Config/PlayerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    const nlohmann::json doc = nlohmann::json::parse(Fuzz::FuzzEnvironment::Text(data, size), nullptr, false);
    if (doc.is_discarded())
        return 0;
    const auto result = Olvan::Map::Player::PlayerConfig::Parse(doc, "PlayerConfig.json");
    for (const auto& entry : result.config.upgradeConfig)
        (void)result.config.FindUpgrade(entry.type);
    return 0;
}
