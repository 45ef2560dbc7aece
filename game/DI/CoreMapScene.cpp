/*
 * Binds the sound config and the scene's parts, then runs the main, pool and popup installers on
 * the same container. A null score controller or effect layer is skipped without a message and
 * stays unbound here.
 */
#include "game/DI/CoreMapScene.h"

#include <memory>

#include "engine/DI/Container.h"
#include "engine/UI/RectTransform.h"
#include "game/Configs/SFX/SFXConfig.h"
#include "game/Core/Fx/OneShotFXManager.h"
#include "game/Core/Score/ScoreController.h"
#include "game/DI/MainInstaller.h"
#include "game/DI/PoolInstallers.h"
#include "game/Scenes/CoreTemplates.h"

namespace DI {

void CoreMapScene::Install(Container& container, const Parts& parts,
                           const std::vector<PopupsInstaller::PopupContent>& popupContents) {
    if (!container.HasBinding<Olvan::Map::Configs::SFXConfig>()) {
        // If loading gives no value, a default-constructed config is bound instead, so resolving
        // it still works.
        auto config = std::make_shared<Olvan::Map::Configs::SFXConfig>(
            Olvan::Map::Configs::SFXConfig::Load().value_or(Olvan::Map::Configs::SFXConfig{}));
        // The binding keeps the config alive for as long as the container lives.
        container.Bind<Olvan::Map::Configs::SFXConfig>().FromMethod(
            [config](Container&) { return config.get(); });
    }
    if (parts.scoreController)
        container.Bind<Olvan::Core::Score::ScoreController>().FromInstance(parts.scoreController);
    // Both effect layers have the type RectTransform, so each is bound under its own identifier to
    // tell them apart.
    if (parts.mapFXContent)
        container.Bind<Engine::RectTransform>(Olvan::Core::Fx::OneShotFXManager::kMapFXContent)
            .FromInstance(parts.mapFXContent);
    if (parts.bottomUIFXContent)
        container.Bind<Engine::RectTransform>(Olvan::Core::Fx::OneShotFXManager::kBottomUIFXContent)
            .FromInstance(parts.bottomUIFXContent);
    MainInstaller::Install(container, parts.oneShotFXManager, parts.popupManager);
    PoolInstallers::Install(container, PoolInstallers::ContentTemplates());
    PopupsInstaller::Install(container, Scenes::CoreTemplates::PopupRoot(), popupContents);
}

}  // namespace DI
