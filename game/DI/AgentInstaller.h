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

namespace DI {

class Container;

// The vehicles' share of the map scene: the fleet manager ("Agents") and the route lines'
// manager ("PathLines") as scene objects, and the factories of vehicles, arrival containers and
// route lines from their templates. Template values come from content/Templates/<Name>.json; a
// missing or wrong value is reported and its default used.
//
// Wiring, from the map scene's builder and installer:
//     AgentInstaller::Build(scene, cityTransform);          // while the scene is being built
//     AgentInstaller::Install(container, scene);            // with the scene's other installers
// Install binds AgentFactory, AgentContainerFXFactory and PathLineFactory, hands out the two
// managers as given instances, and binds the shipped PlayerConfig and a fresh PlayerSharedState
// unless something bound them already. The managers need WPManager, TaskStorage and
// EventManager from the scene's other installers.
class AgentInstaller {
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

    static void Install(Container& container, const Parts& parts, const Templates& templates);
    static void Install(Container& container, Engine::Scene& scene) {
        Install(container, Find(scene), ContentTemplates());
    }
    // PlayerConfig (the shipped one) and a fresh PlayerSharedState, each unless already bound.
    static void BindPlayerState(Container& container);

    static Templates ContentTemplates();
    // The same from given values (tests, tools); `source` names them in error lines.
    static Engine::Template Vehicle(const nlohmann::json& values, const std::string& source);
    static Engine::Template ArrivalContainer(const nlohmann::json& values, const std::string& source);
    static Engine::Template RouteLine(const nlohmann::json& values, const std::string& source);
};

}  // namespace DI
