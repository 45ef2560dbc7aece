// Designer file: content/Configs/SFX.json. Any bytes must give a config or a list of problems, never a crash.
#include <nlohmann/json.hpp>

#include "fuzz/support/FuzzEnvironment.h"
#include "game/Configs/SFX/SFXConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    const nlohmann::json doc = nlohmann::json::parse(Fuzz::FuzzEnvironment::Text(data, size), nullptr, false);
    if (doc.is_discarded())
        return 0;
    (void)Olvan::Map::Configs::SFXConfig::FromJson(doc, "SFX.json");
    return 0;
}
