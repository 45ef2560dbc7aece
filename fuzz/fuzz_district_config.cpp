// Designer file: content/Configs/District/DistrictConfig.json. Any bytes must give a config or a list of
// problems, never a crash.
#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzEnvironment.h"
#include "game/Configs/District/DistrictConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    const nlohmann::json doc = nlohmann::json::parse(Fuzz::FuzzEnvironment::Text(data, size), nullptr, false);
    if (doc.is_discarded())
        return 0;
    const auto result = Olvan::Map::Configs::DistrictConfig::Parse(doc, "DistrictConfig.json");
    for (const auto& entry : result.config.config)
        (void)result.config.GetConfig(entry.type);
    return 0;
}
