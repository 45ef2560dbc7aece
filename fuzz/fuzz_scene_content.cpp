// The files the two scenes are built from: scene layouts, the camera and world map layouts, the
// order generator, template values and the configs the scenes read. The first byte picks the
// file, the rest replaces it; the game boots, loads the scene and plays a few frames. A broken
// file may give log lines and defaults, never a crash.
#include <array>
#include <memory>
#include <string_view>

#include "engine/Core/Runtime.h"
#include "engine/Platform/Application.h"
#include "engine/Random/Random.h"
#include "engine/Resources/Resources.h"
#include "engine/Scenes/SceneManager.h"
#include "fuzz/support/ContentSandbox.h"
#include "fuzz/support/FuzzEnvironment.h"
#include "game/Core/Scene/SceneTypes.h"
#include "game/DI/GameBoot.h"

namespace {

struct SceneFile {
    std::string_view path;
    Olvan::Core::SceneTypes scene;
};

using Olvan::Core::SceneTypes;
constexpr std::array kFiles = {
    SceneFile{"Scenes/Map.json", SceneTypes::MAIN},
    SceneFile{"Scenes/MapCore.json", SceneTypes::MAIN},
    SceneFile{"Scenes/Loading.json", SceneTypes::LOADING},
    SceneFile{"Map/RoadNetwork.json", SceneTypes::MAIN},
    SceneFile{"Configs/Camera/CameraConfig.json", SceneTypes::MAIN},
    SceneFile{"Configs/Region/GlobalMapLayout.json", SceneTypes::MAIN},
    SceneFile{"Configs/Region/RegionConfig.json", SceneTypes::MAIN},
    SceneFile{"Configs/District/DistrictConfig.json", SceneTypes::MAIN},
    SceneFile{"Configs/Tips/TipsConfig.json", SceneTypes::MAIN},
    SceneFile{"Configs/SFX.json", SceneTypes::MAIN},
    SceneFile{"Configs/Task/TaskGenerator.json", SceneTypes::MAIN},
    SceneFile{"Configs/Task/TaskList.json", SceneTypes::MAIN},
    SceneFile{"Configs/Task/ProgressActionList.json", SceneTypes::MAIN},
    SceneFile{"Configs/Task/ProgressMessages.json", SceneTypes::MAIN},
    SceneFile{"Templates/AgentContainerFX.json", SceneTypes::MAIN},
    SceneFile{"Templates/Clouds.json", SceneTypes::MAIN},
    SceneFile{"Templates/DistrictPricePopup.json", SceneTypes::MAIN},
    SceneFile{"Templates/Districts.json", SceneTypes::MAIN},
    SceneFile{"Templates/FloatingMessageFX.json", SceneTypes::MAIN},
    SceneFile{"Templates/LevelUpFX.json", SceneTypes::MAIN},
    SceneFile{"Templates/MapBottomUI.json", SceneTypes::MAIN},
    SceneFile{"Templates/MoneyExplosionFX.json", SceneTypes::MAIN},
    SceneFile{"Templates/MoneySpreadFX.json", SceneTypes::MAIN},
    SceneFile{"Templates/PathLine.json", SceneTypes::MAIN},
    SceneFile{"Templates/PopupRoot.json", SceneTypes::MAIN},
    SceneFile{"Templates/QuestionPopup.json", SceneTypes::MAIN},
    SceneFile{"Templates/Spinner.json", SceneTypes::LOADING},
    SceneFile{"Templates/TaskMarker.json", SceneTypes::MAIN},
    SceneFile{"Templates/TaskProgressFX.json", SceneTypes::MAIN},
    SceneFile{"Templates/TipsController.json", SceneTypes::MAIN},
    SceneFile{"Templates/Vehicle.json", SceneTypes::MAIN},
    SceneFile{"Configs/Agent/AgentsManager.json", SceneTypes::MAIN},
    SceneFile{"Configs/Player/UpgradeBar.json", SceneTypes::MAIN},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    static const Fuzz::ContentSandbox sandbox;
    if (size == 0)
        return 0;
    const SceneFile& file = kFiles[data[0] % kFiles.size()];
    sandbox.Write(file.path, Fuzz::FuzzEnvironment::Text(data + 1, size - 1));

    Engine::Random::InitState(3);
    Engine::Application::ClearQuitRequest();
    {
        Engine::Runtime runtime;
        DI::BootGame(runtime);
        runtime.Get<Engine::SceneManager>().LoadScene(static_cast<int>(file.scene));
        // The loading scene starts the map's background load; a second's worth of frames
        // reaches the map's first frames too.
        const int frames = file.scene == SceneTypes::LOADING ? 40 : 4;
        for (int i = 0; i < frames; ++i)
            runtime.loop().Step(1.0f / 30.0f);
        runtime.loop().Step(1.0f);
    }
    sandbox.Restore(file.path);
    return 0;
}
