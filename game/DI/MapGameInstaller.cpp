#include "game/DI/MapGameInstaller.h"

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Configs/District/DistrictConfig.h"
#include "game/Configs/Tips/TipsConfig.h"
#include "game/Core/Popup/PopupType.h"
#include "game/DI/AgentInstaller.h"
#include "game/Map/Tips/TipsControllerPool.h"
#include "game/Map/Tips/TipsManager.h"
#include "game/Scenes/PopupTemplates.h"

namespace DI {

const Olvan::Map::Configs::TipsConfig& MapGameInstaller::ShippedTipsConfig() {
    static const Olvan::Map::Configs::TipsConfig config = Olvan::Map::Configs::TipsConfig::Load();
    return config;
}

const Olvan::Map::Configs::DistrictConfig& MapGameInstaller::ShippedDistrictConfig() {
    static const Olvan::Map::Configs::DistrictConfig config = Olvan::Map::Configs::DistrictConfig::Load();
    return config;
}

void MapGameInstaller::Install(Container& container, const Parts& parts, const Engine::Template& tip) {
    using Olvan::Map::Configs::DistrictConfig;
    using Olvan::Map::Configs::TipsConfig;
    AgentInstaller::BindPlayerState(container);
    // Never changed while the game runs, so every scene may share them.
    if (!container.HasBinding<TipsConfig>())
        container.Bind<TipsConfig>().FromInstance(const_cast<TipsConfig*>(&ShippedTipsConfig()));
    if (!container.HasBinding<DistrictConfig>())
        container.Bind<DistrictConfig>().FromInstance(const_cast<DistrictConfig*>(&ShippedDistrictConfig()));
    if (tip.valid())
        container.BindPool<Olvan::Map::Tips::TipsControllerPool>(tip, kTipsPoolSize);
    else
        Engine::Log::Error("MapGameInstaller: no tip template");
    if (parts.tipsManager)
        container.Bind<Olvan::Map::Tips::TipsManager>().FromInstance(parts.tipsManager);
    else
        Engine::Log::Error("MapGameInstaller: the scene has no TipsManager");
}

std::vector<PopupsInstaller::PopupContent> MapGameInstaller::PopupContents() {
    return {{Olvan::Core::Popup::PopupType::Question, Scenes::PopupTemplates::Question()},
            {Olvan::Core::Popup::PopupType::District, Scenes::PopupTemplates::DistrictPrice()}};
}

}  // namespace DI
