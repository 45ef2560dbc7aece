/*
 * Prepares the game to run: it fills and starts the project-wide container, then tells the scene
 * manager how to build the loading and map scenes. It loads no scene itself.
 */
#include "game/DI/GameBoot.h"

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Scenes/SceneManager.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/DI/MapScene.h"
#include "game/DI/Project/ProjectAssetInstaller.h"
#include "game/DI/Project/ProjectFactoryInstaller.h"
#include "game/Scenes/LoadingScene.h"
#include "game/Scenes/MapScene.h"
#include "game/Scenes/SpinnerTemplate.h"

namespace DI {

void BootGame(Engine::Runtime& runtime) {
    using Olvan::Core::SceneTypes;
    auto& scenes = runtime.Get<Engine::SceneManager>();
    // The project-wide services start now, so the scene loader counts from the start of the run.
    DI::Container& project = scenes.projectContainer();
    ProjectAssetInstaller{}.InstallBindings(project);
    ProjectFactoryInstaller factories;
    // The spinner template must be set before InstallBindings runs on this installer.
    factories.spinner = Scenes::SpinnerTemplate::Make();
    factories.InstallBindings(project);
    // Both installers have added their bindings by the time the container starts.
    project.Start();
    // Unlike the map, this scene is registered without an installer.
    scenes.RegisterScene(static_cast<int>(SceneTypes::LOADING), "Loading", Scenes::BuildLoadingScene);
    scenes.RegisterScene(static_cast<int>(SceneTypes::MAIN), "Map", Scenes::BuildMapScene, InstallMapScene);
}

}  // namespace DI
