#pragma once

#include <vector>

#include "game/DI/PopupsInstaller.h"
#include "game/Scenes/CoreMapScene.h"

namespace Engine {
class Scene;
}

namespace DI {

class Container;

// Binds the core services' parts of the map scene (built by Scenes::CoreMapScene).
class CoreMapScene {
  public:
    using Parts = Scenes::CoreMapScene::Parts;

    // Runs MainInstaller, PoolInstallers and PopupsInstaller for these parts, and binds the
    // scene's ScoreController and the two effect layers. Binds the SFXConfig from content unless
    // one is bound already (the config installer may bind it first). `popupContents` are the
    // popups' content templates (question and district popups).
    static void Install(Container& container, const Parts& parts,
                        const std::vector<PopupsInstaller::PopupContent>& popupContents = {});
    static void Install(Container& container, Engine::Scene& scene,
                        const std::vector<PopupsInstaller::PopupContent>& popupContents = {}) {
        Install(container, Scenes::CoreMapScene::Find(scene), popupContents);
    }
};

}  // namespace DI
