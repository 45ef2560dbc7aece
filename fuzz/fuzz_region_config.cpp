// Designer file: content/Configs/Region/RegionConfig.json. Any bytes must give a config or a list of
// problems, never a crash.
#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzEnvironment.h"
#include "game/Configs/Region/RegionConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    const nlohmann::json doc = nlohmann::json::parse(Fuzz::FuzzEnvironment::Text(data, size), nullptr, false);
    if (doc.is_discarded())
        return 0;
    const auto config = Olvan::Map::Configs::RegionConfig::FromJson(doc, "RegionConfig.json");
    for (const auto& region : config.config)
        (void)config.GetConfig(region.id);
    return 0;
}
