#include "game/DI/FrontEnd.h"

#include <memory>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/UI/RectTransform.h"
#include "game/Configs/Region/RegionConfig.h"
#include "game/Map/GlobalAnimations/CloudAnimatorController.h"
#include "game/Map/GlobalAnimations/CloudTransitionAnimation.h"
#include "game/Scenes/FrontEnd.h"

namespace DI {

void InstallFrontEnd(DI::Container& container, Engine::Scene& scene) {
    using namespace Olvan::Map::GlobalAnimations;
    if (Engine::GameObject* clouds = scene.Find(Scenes::kCloudsPath)) {
        if (auto* transition = clouds->GetComponent<CloudTransitionAnimation>())
            container.Bind<CloudTransitionAnimation>().FromInstance(transition);
        if (auto* animator = clouds->GetComponent<CloudAnimatorController>())
            container.Bind<CloudAnimatorController>().FromInstance(animator);
    } else {
        Engine::Log::Error("InstallFrontEnd: the scene has no " + std::string(Scenes::kCloudsPath) +
                           "; call BuildFrontEnd in the scene's builder");
    }
    if (Engine::GameObject* boundaries = scene.Find(Scenes::kCameraBoundariesName))
        container.Bind<Engine::RectTransform>(Scenes::kCameraBoundariesName)
            .FromInstance(static_cast<Engine::RectTransform*>(boundaries->transform()));
    std::shared_ptr<Olvan::Map::Configs::RegionConfig> regions = Olvan::Map::Configs::RegionConfig::Load();
    // The binding keeps the configuration alive as long as the scene's container.
    container.Bind<Olvan::Map::Configs::RegionConfig>().FromMethod(
        [regions](DI::Container&) { return regions.get(); });
}

}  // namespace DI
