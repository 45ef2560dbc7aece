#include "game/DI/MapScene.h"

#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Color.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "game/DI/ContentJson.h"

namespace DI {

namespace {
constexpr const char* kLayoutFile = "Scenes/Map.json";

void BuildCamera(Engine::Scene& scene, const nlohmann::json& layout) {
    Engine::GameObject* go = scene.CreateGameObject("Main Camera");
    auto* camera = go->AddComponent<Engine::Camera>();
    const nlohmann::json cam = layout.value("camera", nlohmann::json::object());
    float x = 0.0f, y = 0.0f;
    if (auto p = cam.find("position");
        p != cam.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number()) {
        x = (*p)[0].get<float>();
        y = (*p)[1].get<float>();
    }
    go->transform()->SetPosition({x, y, -10.0f});
    camera->orthographicSize = cam.value("orthographicSize", 20.0f);
    if (camera->orthographicSize <= 0.0f) {
        Engine::Log::Warning(std::string(kLayoutFile) +
                             ": camera.orthographicSize: must be above 0; using 20");
        camera->orthographicSize = 20.0f;
    }
    camera->backgroundColor = Engine::Color::FromHex(cam.value("background", "#8FD16A"));
}

Engine::GameObject* BuildScreenCanvas(Engine::Scene& scene) {
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>("Canvas");
    go->AddComponent<Engine::Canvas>();
    return go;
}
}  // namespace

void BuildMapScene(Engine::Scene& scene) {
    nlohmann::json layout = LoadContentJson(kLayoutFile).value_or(nlohmann::json::object());
    if (!layout.is_object()) {
        Engine::Log::Error(std::string(kLayoutFile) + ": top level: must be an object");
        layout = nlohmann::json::object();
    }
    BuildCamera(scene, layout);
    BuildScreenCanvas(scene);
}

void InstallMapScene(DI::Container&, Engine::Scene&) {}

}  // namespace DI
