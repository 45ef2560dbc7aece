/*
 * Asks the runtime's scene manager, reached through this object's own scene, to load the MAIN
 * scene.
 */
#include "game/DI/BootSceneController.h"

#include "engine/Core/Scene.h"
#include "engine/Scenes/SceneManager.h"
#include "game/Core/Scene/SceneTypes.h"

namespace DI {

void BootSceneController::Start() {
    gameObject()->scene()->runtime().Get<Engine::SceneManager>().LoadScene(
        static_cast<int>(Olvan::Core::SceneTypes::MAIN));
}

}  // namespace DI
