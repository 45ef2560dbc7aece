#include "game/DI/GameBoot.h"

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Scenes/SceneManager.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/DI/BootSceneController.h"
#include "game/DI/MapScene.h"

namespace DI {

void BootGame(Engine::Runtime& runtime) {
    using Olvan::Core::SceneTypes;
    auto& scenes = runtime.Get<Engine::SceneManager>();
    scenes.RegisterScene(static_cast<int>(SceneTypes::LOADING), "Loading", [](Engine::Scene& scene) {
        scene.CreateGameObject("Boot")->AddComponent<BootSceneController>();
    });
    scenes.RegisterScene(static_cast<int>(SceneTypes::MAIN), "Map", BuildMapScene, InstallMapScene);
}

}  // namespace DI
