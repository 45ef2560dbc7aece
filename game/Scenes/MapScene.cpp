/*
 * Assembles the whole map scene in one pass: camera, city root with its roads, screen canvas, and
 * then the builders for core services, map game, vehicles, orders and front end. BuildMapScene
 * reads the layout file once and passes the camera, city and canvas on to the steps that need
 * them, so each is made before its first user. The road data is the one result that may be absent;
 * only the map game's step depends on it.
 */
#include "game/Scenes/MapScene.h"

#include <optional>

#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Color.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Scenes/AgentScene.h"
#include "game/Scenes/ContentJson.h"
#include "game/Scenes/CoreMapScene.h"
#include "game/Scenes/FrontEnd.h"
#include "game/Scenes/MapGameScene.h"
#include "game/Scenes/TaskScene.h"
#include "game/Scenes/TemplateValues.h"

namespace Scenes {

namespace {
constexpr const char* kMapLayoutFile = "Scenes/Map.json";
constexpr const char* kCanvasName = "Canvas";

Engine::GameObject* BuildCamera(Engine::Scene& scene, const nlohmann::json& layout) {
    Engine::GameObject* go = scene.CreateGameObject("Main Camera");
    auto* camera = go->AddComponent<Engine::Camera>();
    // Read field by field so a wrong value falls back on its own instead of failing the scene.
    const TemplateValues cam = TemplateValues(layout, kMapLayoutFile).Object("camera");
    const Engine::Vector2 position = cam.Vec2("position", {0.0f, 0.0f});
    // The file decides only x and y; z is -10 whatever it says.
    go->transform()->SetPosition({position.x, position.y, -10.0f});
    camera->orthographicSize = cam.Float("orthographicSize", 20.0f);
    // Written as a negated test so that NaN is caught along with 0 and negative sizes; a plain <=
    // 0 would let NaN through.
    if (!(camera->orthographicSize > 0.0f)) {
        Engine::Log::Warning(std::string(kMapLayoutFile) +
                             ": camera.orthographicSize: must be above 0; using 20");
        camera->orthographicSize = 20.0f;
    }
    camera->backgroundColor = cam.Color("background", Engine::Color::FromHex("#8FD16A"));
    return go;
}

Engine::GameObject* BuildScreenCanvas(Engine::Scene& scene) {
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>(kCanvasName);
    go->AddComponent<Engine::Canvas>();
    // Lets the counters and bars fade while the clouds cover the screen.
    go->AddComponent<Engine::CanvasGroup>();
    return go;
}

// The road network is the one piece the map cannot do without: broken content stops the game
// at start with the problems in the log rather than failing somewhere in play.
std::optional<Olvan::Map::RoadNetworkContent::Data> BuildRoads(Engine::Scene& scene,
                                                               Engine::Transform* city) {
    auto loaded = Olvan::Map::RoadNetworkContent::LoadFile(Engine::Resources::contentRoot() /
                                                           Olvan::Map::RoadNetworkContent::kDefaultPath);
    // Asking for the stop does not unwind the scene's construction: the caller gets an empty
    // result and goes on without districts.
    if (!loaded.data) {
        Engine::Log::Error("The city's road network could not be loaded; the game stops.");
        Engine::Application::Stop("the city's road network could not be loaded (" +
                                  std::string(Olvan::Map::RoadNetworkContent::kDefaultPath) +
                                  "; its problems are in the log above)");
        return std::nullopt;
    }
    Olvan::Map::RoadNetworkContent::Build(*loaded.data, scene, city);
    return loaded.data;
}
}  // namespace

void BuildMapScene(Engine::Scene& scene) {
    const nlohmann::json layout = LoadContentObject(kMapLayoutFile);
    Engine::GameObject* camera = BuildCamera(scene, layout);
    Engine::GameObject* city = scene.CreateGameObject(kCityName);
    auto roads = BuildRoads(scene, city->transform());
    Engine::GameObject* canvas = BuildScreenCanvas(scene);
    CoreMapScene::Build(scene, canvas);
    // The later builders run even without road data, as they take only the scene and objects made
    // above.
    if (roads)
        MapGameScene::Build(scene, canvas, roads->districts);
    AgentScene::Build(scene, city->transform());
    TaskScene::Build(scene);
    // This is the group BuildScreenCanvas added; without it the front end would be handed a null
    // entry here.
    BuildFrontEnd(scene, *camera, {canvas->GetComponent<Engine::CanvasGroup>()});
}

}  // namespace Scenes
