#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Pools/Template.h"
#include "game/Map/Graphs/RoadNetworkContent.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine
namespace Olvan::Map {
class MapGameController;
}
namespace Olvan::Map::Districts {
class DistrictManager;
}
namespace Olvan::Map::Tips {
class TipsManager;
}
namespace Olvan::Map::UI {
class MapBottomUI;
}

namespace Scenes {

// The map game's share of the map scene: the referee ("MapGame"), the tips' parent ("Tips"),
// the districts with their cloud covers and purchase buttons ("Districts", a world canvas over
// the district outlines of the road network, values from content/Templates/Districts.json), the
// upgrade bar ("BottomUI", content/Layouts/MapBottomUI.json, on the screen canvas under the
// effects and popups), the arrow towards the nearest price button, and the tip template. Every
// problem in the files is logged as "file: field: problem". DI::MapGameInstaller binds them.
//
// From the map scene's builder, after CoreMapScene::Build:
//     MapGameScene::Build(scene, screenCanvas, roadData.districts);
class MapGameScene {
  public:
    static constexpr const char* kMapGameName = "MapGame";
    static constexpr const char* kTipsName = "Tips";
    static constexpr const char* kDistrictsName = "Districts";
    static constexpr const char* kBottomUIName = "BottomUI";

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
    // The parts of a scene built by Build, found again by their names.
    static Parts Find(Engine::Scene& scene);

    // The tip bubble (content/Templates/TipsController.json, animated by content/Animators/Tip.json).
    static Engine::Template TipTemplate();
    // The same from given values (tests, tools); `source` names them in error lines.
    static Engine::Template TipTemplate(const nlohmann::json& values, const std::string& source);
};

}  // namespace Scenes
