#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Pools/Template.h"
#include "game/DI/PopupsInstaller.h"
#include "game/Map/Graphs/RoadNetworkContent.h"

namespace Engine {
class GameObject;
class Scene;
class Transform;
}  // namespace Engine
namespace Olvan::Map {
class MapGameController;
}
namespace Olvan::Map::Configs {
class DistrictConfig;
class TipsConfig;
}  // namespace Olvan::Map::Configs
namespace Olvan::Map::Districts {
class DistrictManager;
}
namespace Olvan::Map::Tips {
class TipsManager;
}
namespace Olvan::Map::UI {
class MapBottomUI;
}

namespace DI {

class Container;

// The map game's share of the map scene: the referee ("MapGame"), the tips' parent ("Tips"),
// the districts with their cloud covers and purchase buttons ("Districts", a world canvas over
// the district outlines of the road network), the upgrade bar ("BottomUI", on the screen
// canvas under the effects and popups), and the tip, district-popup and question-popup
// templates. Designer values come from content/Templates/<Name>.json and the configs from
// content/Configs/{Tips,District}; every problem is logged as "file: field: problem".
//
// Wiring, from the map scene's builder and installer:
//     MapGameInstaller::Build(scene, screenCanvas, roadData.districts);  // after CoreMapScene::Build
//     CoreMapScene::Install(container, scene, MapGameInstaller::PopupContents());
//     MapGameInstaller::Install(container, scene);                      // with the other installers
// Install binds TipsConfig, DistrictConfig, the TipsControllerPool of 2 and the TipsManager,
// and binds the shipped PlayerConfig and a fresh PlayerSharedState unless bound already.
class MapGameInstaller {
  public:
    static constexpr const char* kMapGameName = "MapGame";
    static constexpr const char* kTipsName = "Tips";
    static constexpr const char* kDistrictsName = "Districts";
    static constexpr const char* kBottomUIName = "BottomUI";
    static constexpr int kTipsPoolSize = 2;

    struct Parts {
        Olvan::Map::MapGameController* controller = nullptr;
        Olvan::Map::Tips::TipsManager* tipsManager = nullptr;
        Olvan::Map::Districts::DistrictManager* districtManager = nullptr;
        Olvan::Map::UI::MapBottomUI* bottomUI = nullptr;
    };

    // `districts` are the outlines from the road network (one area and, for a closed
    // district, one purchase button each).
    static Parts Build(Engine::Scene& scene, Engine::GameObject* screenCanvas,
                       const std::vector<Olvan::Map::RoadNetworkContent::District>& districts);
    // The same, reading the outlines from content/Map/RoadNetwork.json itself.
    static Parts Build(Engine::Scene& scene, Engine::GameObject* screenCanvas);
    static Parts Find(Engine::Scene& scene);

    static void Install(Container& container, const Parts& parts, const Engine::Template& tip);
    static void Install(Container& container, Engine::Scene& scene) {
        Install(container, Find(scene), TipTemplate());
    }

    // The question and district popups, for the popup installer.
    static std::vector<PopupsInstaller::PopupContent> PopupContents();

    // The configs shipped with the game, read and checked once per run (assets, never changed).
    static const Olvan::Map::Configs::TipsConfig& ShippedTipsConfig();
    static const Olvan::Map::Configs::DistrictConfig& ShippedDistrictConfig();

    static Engine::Template TipTemplate();
    static Engine::Template DistrictPopupTemplate();
    static Engine::Template QuestionPopupTemplate();
    // The same from given values (tests, tools); `source` names them in error lines.
    static Engine::Template TipTemplate(const nlohmann::json& values, const std::string& source);
    static Engine::Template DistrictPopupTemplate(const nlohmann::json& values, const std::string& source);
    static Engine::Template QuestionPopupTemplate(const nlohmann::json& values, const std::string& source);
};

}  // namespace DI
