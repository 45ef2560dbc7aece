#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Core/Scene.h"
#include "engine/Math/Vector2.h"
#include "game/Map/Districts/DistrictType.h"
#include "game/Map/Graphs/Link.h"

namespace Olvan::Map {

class WPManager;

// The city's road network as designers write it (content/Map/RoadNetwork.json): named
// waypoints, the roads between them, the spawn road with the vehicles' base, and the outline
// of each district. Loading checks everything and names each problem as
// "file: field: problem"; building turns checked data into the waypoint objects and the
// waypoint manager of the map scene.
class RoadNetworkContent {
  public:
    struct Waypoint {
        std::string name;
        Engine::Vector2 position;
        bool active = true;
    };
    struct Road {
        size_t node1 = 0;  // indices into waypoints
        size_t node2 = 0;
        Link::Direction dir = Link::Direction::BI;
        bool isSpawn = false;
    };
    struct District {
        Districts::DistrictType type = Districts::DistrictType::FIRST;
        std::vector<Engine::Vector2> polygon;  // world space, in order around the outline
    };
    struct Data {
        std::vector<Waypoint> waypoints;
        std::vector<Road> links;
        std::vector<District> districts;

        const District* FindDistrict(Districts::DistrictType type) const;
    };
    struct LoadResult {
        std::optional<Data> data;  // none when anything was wrong
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };

    static constexpr std::string_view kDefaultPath = "Map/RoadNetwork.json";

    // Checks a document; `file` names it in the messages. Never throws.
    static LoadResult Parse(std::string_view text, std::string_view file = "RoadNetwork.json");
    // Reads and checks a file, and writes every problem to the log (errors, then warnings).
    static LoadResult LoadFile(const std::filesystem::path& path);

    // Makes an object "WPManager" under `parent` with a WPManager, one child object per
    // waypoint (with its DebugNode, placed at its position) and the links, then lets the
    // manager build its graph; a RoadNetworkView on it draws the city. Answers the manager.
    static WPManager* Build(const Data& data, Engine::Scene& scene, Engine::Transform* parent = nullptr);

    // The links a vehicle cannot drive onto from its base, by index in `data.links`: open roads
    // (both waypoints active) that no route from the spawn road leads to. Closed roads are not
    // driven and are never listed. None when no open road is the spawn road, since then there
    // is no base to drive from. The loader warns about these and the road editor lists them.
    static std::optional<std::vector<size_t>> UnreachableLinks(const Data& data);

    static std::string_view DistrictName(Districts::DistrictType type);
    static std::optional<Districts::DistrictType> ParseDistrictName(std::string_view name);
};

}  // namespace Olvan::Map
