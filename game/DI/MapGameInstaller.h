#pragma once

#include <vector>

#include "engine/Pools/Template.h"
#include "game/DI/PopupsInstaller.h"
#include "game/Scenes/MapGameScene.h"

namespace Engine {
class Scene;
}
namespace Olvan::Map::Configs {
class DistrictConfig;
class TipsConfig;
}  // namespace Olvan::Map::Configs

namespace DI {

class Container;

// Binds the map game's parts of the map scene (built by Scenes::MapGameScene):
//     CoreMapScene::Install(container, scene, MapGameInstaller::PopupContents());
//     MapGameInstaller::Install(container, scene);   // with the other installers
// Install binds TipsConfig, DistrictConfig (content/Configs/{Tips,District}), the
// TipsControllerPool of 2 and the TipsManager, and binds the shipped PlayerConfig and a fresh
// PlayerSharedState unless bound already.
class MapGameInstaller {
  public:
    static constexpr int kTipsPoolSize = 2;
    using Parts = Scenes::MapGameScene::Parts;

    static void Install(Container& container, const Parts& parts, const Engine::Template& tip);
    static void Install(Container& container, Engine::Scene& scene) {
        Install(container, Scenes::MapGameScene::Find(scene), Scenes::MapGameScene::TipTemplate());
    }

    // The question and district popups, for the popup installer.
    static std::vector<PopupsInstaller::PopupContent> PopupContents();

    // The configs shipped with the game, read and checked once per run (assets, never changed).
    static const Olvan::Map::Configs::TipsConfig& ShippedTipsConfig();
    static const Olvan::Map::Configs::DistrictConfig& ShippedDistrictConfig();
};

}  // namespace DI
