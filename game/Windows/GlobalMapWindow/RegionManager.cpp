/*
 * Collects the regions under its object in Awake, then Init gives each the state configured for
 * its id. Init before Awake would find an empty list and set nothing.
 */
#include "game/Windows/GlobalMapWindow/RegionManager.h"

#include "engine/Core/GameObject.h"
#include "engine/Log/Log.h"
#include "game/Configs/Region/RegionConfig.h"

namespace Olvan::Windows {

void RegionManager::Awake() {
    for (Region* region : GetComponentsInChildren<Region>())
        _regions.emplace_back(region);
}

void RegionManager::Init(const Map::Configs::RegionConfig* config) {
    _config = config;
    for (const auto& ref : _regions) {
        Region* region = ref.Get();
        if (!region)
            continue;
        // A null config takes the same path as a missing entry: a warning for each region, and the
        // locked state.
        const Map::Configs::RegionInfo* info = config ? config->GetConfig(region->Id()) : nullptr;
        if (!info) {
            // A region the designers forgot: shown locked rather than guessed at.
            Engine::Log::Warning("RegionConfig: no entry for region " + std::to_string(region->Id()) +
                                 "; it is shown locked");
            region->Init(RegionState::LOCKED);
            continue;
        }
        region->Init(info->state);
    }
}

}  // namespace Olvan::Windows
