#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Pools/Template.h"

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine
namespace Olvan::Map::Agent {
class AgentsManager;
}
namespace Olvan::Map::Path {
class PathLinesManager;
}

namespace Scenes {

// The vehicles' share of the map scene: the fleet manager ("Agents", its starting fleet from
// content/Configs/Agent/AgentsManager.json) and the route lines' manager ("PathLines") as scene
// objects, and the templates of vehicles, arrival containers and route lines. Template values
// come from content/Templates/<Name>.json and the animations from content/Animators; a missing or
// wrong value is reported and its default used. DI::AgentInstaller binds them.
class AgentScene {
  public:
    static constexpr const char* kAgentsName = "Agents";
    static constexpr const char* kPathLinesName = "PathLines";

    struct Parts {
        Olvan::Map::Agent::AgentsManager* agentsManager = nullptr;
        Olvan::Map::Path::PathLinesManager* pathLinesManager = nullptr;
    };
    struct Templates {
        Engine::Template vehicle;
        Engine::Template arrivalContainer;
        Engine::Template routeLine;
    };

    // Places the two managers at the root of the scene (or under `parent`).
    static Parts Build(Engine::Scene& scene, Engine::Transform* parent = nullptr);
    // The parts Build made, found again by name (anywhere in the scene).
    static Parts Find(Engine::Scene& scene);

    static Templates ContentTemplates();
    // The same from given values (tests, tools); `source` names them in error lines.
    static Engine::Template Vehicle(const nlohmann::json& values, const std::string& source);
    static Engine::Template ArrivalContainer(const nlohmann::json& values, const std::string& source);
    static Engine::Template RouteLine(const nlohmann::json& values, const std::string& source);
};

}  // namespace Scenes
